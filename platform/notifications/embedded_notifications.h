#pragma once
// Local notifications on this machine. The schedule is kept in the player's data folder
// ("notifications.json"):
//   {"format": 1, "nextId": 3, "channels": [{"id": "c0", "name": ..., "description": ...,
//     "importance": "high", ...}], "scheduled": [{"id": 2, "channel": "c0", "title": ..., "text": ...,
//     "smallIcon": ..., "largeIcon": ..., "fireTime": "2024-05-01 21:00:00", "fireAt": 1714597200}]}
// A notification shows through the presenter when its time comes while the game runs; one whose time
// passed while the game was not running is logged at the next start, not shown late.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/world.h"
#include "platform/data_folder/data_file.h"
#include "platform/notifications/notification_presenter.h"
#include "platform/notifications/notification_service.h"

namespace Platform {

class EmbeddedNotifications : public NotificationService, public Engine::System {
public:
    static constexpr const char* kScheduleFile = "notifications.json";
    static constexpr size_t kMaxFileBytes = 256 << 10;

    // The clock is a service that outlives this one.
    EmbeddedNotifications(Engine::World& world, DeviceClock& clock, std::unique_ptr<NotificationPresenter> presenter,
                          std::filesystem::path folder);

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelAllNotifications() override;
    std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

    // Shows what has come due.
    void BeginFrame() override;

private:
    void Load();
    void Save();
    const NotificationChannel* Channel(const std::string& id) const;

    DeviceClock& clock_;
    std::unique_ptr<NotificationPresenter> presenter_;
    DataFile file_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

}  // namespace Platform

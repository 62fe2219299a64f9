#pragma once
// Local notifications, as a phone schedules them: channels that group them (id, name, description,
// importance and how they show), notifications scheduled at a local time on a channel, and cancelling
// them all. Every call is made on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device_clock.h"

namespace Engine {
class World;
}

namespace Platform {

enum class Importance { None, Min, Low, Default, High };  // None: the channel shows nothing
enum class LockScreenVisibility { Secret, Private, Public };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;  // local time; fields past their range roll over (see DeviceClock::FromLocal)
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
    int64_t fireAt = 0;  // seconds since 1970 (UTC)
};

class NotificationService {
public:
    // The service its owner registered on the world (World::SetService), or null.
    static NotificationService* Of(const Engine::World& world);

    virtual ~NotificationService() = default;
    // Registers a channel, or updates the one of that id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification on a registered channel: its id, or -1 (with an error line) when there is
    // no such channel.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    // Cancels every scheduled notification and takes away those shown.
    virtual void CancelAllNotifications() = 0;
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace Platform

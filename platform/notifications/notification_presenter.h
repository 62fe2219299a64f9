#pragma once
// Where a notification shows when its time comes: the desktop's notification service, or the log.
#include <memory>
#include <string>

#include "platform/notifications/notification_service.h"

namespace Platform {

class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // False when it could not be shown (the reason is logged).
    virtual bool Show(const NotificationChannel& channel, const LocalNotification& notification) = 0;
    // Takes away every notification shown.
    virtual void CloseAll() = 0;
};

// Writes the notification as a log line: a machine without a desktop, the headless game.
class LogPresenter : public NotificationPresenter {
public:
    bool Show(const NotificationChannel& channel, const LocalNotification& notification) override;
    void CloseAll() override {}
};

// The desktop's notification service (libnotify over the session bus); null when the desktop has none.
std::unique_ptr<NotificationPresenter> CreateDesktopPresenter(const std::string& appName);

}  // namespace Platform

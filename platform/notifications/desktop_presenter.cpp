// Notifications on the desktop through libnotify. Its headers (GLib) stay in this file.
#include <libnotify/notify.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "engine/format.h"
#include "engine/log.h"
#include "platform/notifications/notification_presenter.h"

namespace Platform {
namespace {

using Engine::Quoted;

// Only a session bus that exists is asked: without one, the library would try to start one.
bool HasSessionBus() {
    // A set, non-empty address is taken as it is; otherwise an entry named "bus" in the runtime
    // folder counts as a bus. exists gets an error_code, so a folder that cannot be examined gives
    // false instead of an exception.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// Owns one GObject reference to each notification in shown_, and expects notify_init to have
// succeeded before it is made, as its destructor calls notify_uninit.
class DesktopPresenter : public NotificationPresenter {
public:
    ~DesktopPresenter() override {
        for (NotifyNotification* n : shown_) g_object_unref(n);
        notify_uninit();
    }

    bool Show(const NotificationChannel& channel, const LocalNotification& notification) override {
        NotifyNotification* n =
            notify_notification_new(notification.title.c_str(), notification.text.c_str(), "dialog-information");
        // Relies on the order of Importance: Default and High give normal urgency, the values
        // below them low.
        notify_notification_set_urgency(n, channel.importance >= Importance::Default ? NOTIFY_URGENCY_NORMAL
                                                                                      : NOTIFY_URGENCY_LOW);
        GError* error = nullptr;
        if (!notify_notification_show(n, &error)) {
            Engine::Log::Error("[Notifications] The desktop did not show " + Quoted(notification.title) + ": " +
                               (error ? error->message : "no reason given"));
            if (error) g_error_free(error);
            g_object_unref(n);
            return false;
        }
        Engine::Log::Info("[Notifications] Shown on the desktop: " + Quoted(notification.title));
        shown_.push_back(n);
        // The 17th notification pushes out the oldest, so at most 16 references are held between
        // calls.
        if (shown_.size() > 16) {  // only the latest can still be on screen
            g_object_unref(shown_.front());
            shown_.pop_front();
        }
        return true;
    }

    void CloseAll() override {
        for (NotifyNotification* n : shown_) {
            notify_notification_close(n, nullptr);
            g_object_unref(n);
        }
        shown_.clear();
    }

private:
    std::deque<NotifyNotification*> shown_;
};

}  // namespace

std::unique_ptr<NotificationPresenter> CreateDesktopPresenter(const std::string& appName) {
    if (!HasSessionBus()) return nullptr;
    if (!notify_init(appName.c_str())) return nullptr;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocol = nullptr;
    // Asking for the server's details shows that a notification service answers on the bus; if
    // none does, notify_uninit undoes the notify_init above, as no presenter exists to do it.
    if (!notify_get_server_info(&name, &vendor, &version, &protocol)) {
        notify_uninit();
        return nullptr;
    }
    Engine::Log::Info("[Notifications] Shown by the desktop's " + Quoted(name ? name : "notification service"));
    // The four strings belong to the caller, and g_free accepts null for one left unset.
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(protocol);
    return std::make_unique<DesktopPresenter>();
}

}  // namespace Platform

/*
 * Schedules the reminder from the balance's hours and the device's local time. Configure runs when
 * the component is enabled and again when Update sees the focus come back. It replaces what was
 * scheduled before with the one time that NextReminderTime picks. That function depends only on
 * its two arguments, apart from logging the hours it skips.
 */
#include "game/monetization/reminder.h"

#include "engine/application.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "platform/localization.h"
#include "platform/notifications/notification_service.h"

namespace Velorin {

std::optional<Platform::LocalDateTime> NextReminderTime(const std::vector<int32_t>& reminderTimes,
                                                        const Platform::LocalDateTime& now) {
    if (reminderTimes.size() < 2) return std::nullopt;
    const int32_t shift = reminderTimes[0];
    std::vector<int32_t> hours;
    for (size_t i = 1; i < reminderTimes.size(); ++i) {
        int32_t h = reminderTimes[i];
        if (h >= 0 && h <= 23)
            hours.push_back(h);
        else
            Engine::Log::Warning(
                Engine::Format("[Reminder] The reminder hour {0} is not an hour of the day: skipped", h));
    }
    // Entries outside 0..23 may have left nothing, and the fallback below reads hours[0].
    if (hours.empty()) return std::nullopt;
    // Hours are tried in listed order, so the list should ascend for the nearest one to win. With
    // {3, 12, 19} at 10 o'clock, 12 - 3 = 9 is too early and 19 - 3 = 16 passes: today at 19:00.
    // At 17 o'clock neither passes, which gives tomorrow at 12:00.
    for (int32_t h : hours)
        // A time already past today would never be seen: only an hour still ahead is taken.
        if (h - shift >= now.hour && h > now.hour)
            return Platform::LocalDateTime{now.year, now.month, now.day, h, 0, 0};
    return Platform::LocalDateTime{now.year, now.month, now.day + 1, hours[0], 0, 0};
}

void Reminder::InjectDependencies() {
    if (!balance && director) balance = director->Get<Balance>("Balance");
}

void Reminder::OnEnabledInStage() {
    Configure();
}

void Reminder::Update() {
    bool focus = world().application().hasFocus;
    // Only the change from unfocused to focused counts. hadFocus_ starts true, so a first frame
    // with focus does not repeat the Configure of OnEnabledInStage.
    if (focus && !hadFocus_) Configure();
    hadFocus_ = focus;
}

const Platform::DeviceClock* Reminder::Clock() const {
    return clock ? clock : Platform::DeviceClock::Of(world());
}

void Reminder::CurHours() const {
    if (const Platform::DeviceClock* c = Clock())
        Engine::Log::Info(Engine::Format("[Reminder] Hours: {0}", c->LocalNow().hour));
}

void Reminder::Configure() {
    Balance* b = balance.Get();
    if (!b) return;
    const std::vector<int32_t>& times = b->GetData()->reminderTimes;
    // Returning here, before the cancel below, leaves the notifications as they were.
    if (times.size() < 2) return;
    Platform::NotificationService* notifications = Platform::NotificationService::Of(world());
    const Platform::DeviceClock* c = Clock();
    if (!notifications || !c) {
        Engine::Log::Warning("[Reminder] No notification service or clock: no reminder");
        return;
    }
    Platform::NotificationChannel channel;
    channel.id = channelId;
    channel.name = channelName;
    channel.description = channelDescription;
    channel.importance = Platform::Importance::High;
    channel.canShowBadge = true;
    channel.enableLights = true;
    channel.enableVibration = true;
    channel.lockScreenVisibility = Platform::LockScreenVisibility::Public;
    channel.canBypassDnd = false;
    notifications->RegisterChannel(channel);
    // Cancelling before sending keeps repeated calls from piling up reminders. If no valid hour is
    // found afterwards, the old reminder is already gone.
    notifications->CancelAllNotifications();

    std::optional<Platform::LocalDateTime> at = NextReminderTime(times, c->LocalNow());
    if (!at) {
        Engine::Log::Error("[Reminder] The balance lists no hour of the day: no reminder");
        return;
    }
    const Platform::Localization* localization = Platform::Localization::Of(world());
    // Without a localization the term itself becomes the text.
    auto text = [localization](const std::string& term) {
        return localization ? localization->Translate(term) : term;
    };
    Platform::LocalNotification notification;
    notification.title = "\xF0\x9F\x94\xB4 " + text("LocalNotifications/Caption");
    notification.text = text(Engine::Format("LocalNotifications/Text_{0}", world().random().Range(1, 4)));
    notification.smallIcon = "small_icon_id";
    notification.largeIcon = "large_icon_id";
    // The round trip through the clock turns a day past the month's end into a real date: 31 + 1
    // becomes the 1st of the next month.
    notification.fireTime = c->ToLocal(c->FromLocal(*at));
    notifications->SendNotification(notification, channelId);
}

}  // namespace Velorin

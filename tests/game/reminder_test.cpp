// The one reminder: when it fires, what it says, and when it is built again.
#include "game/monetization/reminder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "platform/localization.h"
#include "platform/notifications/notification_service.h"

namespace {

using Platform::LocalDateTime;
using Velorin::NextReminderTime;

// The list's first entry is a shift in hours, the rest are hours of the day. An hour counts for
// today while hour minus shift is at least the current hour; minutes and seconds play no part, so
// with a shift of 2 the hour 10 is still taken at 8:59:59 but not at 9:00:00. When no hour is
// left, the first one is taken with the day number plus one, which may run past the month's end.
TEST(ReminderTime, TheFirstHourStillAheadTodayAfterTheShiftElseTomorrowsFirst) {
    const std::vector<int32_t> times{2, 10, 18, 21};
    struct Case {
        LocalDateTime now;
        LocalDateTime fires;
    } cases[] = {
        {{2024, 5, 1, 17, 0, 0}, {2024, 5, 1, 21, 0, 0}},  // 18 - 2 < 17
        {{2024, 5, 1, 20, 0, 0}, {2024, 5, 2, 10, 0, 0}},  // nothing left today
        {{2024, 5, 1, 7, 0, 0}, {2024, 5, 1, 10, 0, 0}},
        {{2024, 5, 1, 8, 59, 59}, {2024, 5, 1, 10, 0, 0}},  // 10 - 2 >= 8
        {{2024, 5, 1, 9, 0, 0}, {2024, 5, 1, 18, 0, 0}},
        {{2024, 5, 31, 23, 30, 0}, {2024, 5, 32, 10, 0, 0}},  // rolled over by the clock when scheduled
    };
    for (const Case& c : cases) {
        std::optional<LocalDateTime> at = NextReminderTime(times, c.now);
        // Ends the test on an empty result, because reading an empty optional on the next line
        // would be undefined.
        ASSERT_TRUE(at) << c.now.ToString();
        EXPECT_EQ(*at, c.fires) << "at " << c.now.ToString();
    }
}

TEST(ReminderTime, OddListsAreHandled) {
    // Has to exist before the calls below, so that the complaint about the bad hour is caught.
    Engine::LogCapture log;
    EXPECT_FALSE(NextReminderTime({2}, {2024, 5, 1, 7, 0, 0})) << "a shift and no hour";
    EXPECT_FALSE(NextReminderTime({}, {2024, 5, 1, 7, 0, 0}));
    // -1 and 25 are no hours of the day: skipped, and tomorrow is the first real hour.
    EXPECT_EQ(NextReminderTime({2, -1, 10, 25}, {2024, 5, 1, 12, 0, 0}),
              (LocalDateTime{2024, 5, 2, 10, 0, 0}));
    EXPECT_TRUE(log.Contains("The reminder hour -1 is not an hour of the day"));
    // With no real hour left after skipping, the answer is nothing at all, not some time tomorrow.
    EXPECT_FALSE(NextReminderTime({0, -1}, {2024, 5, 1, 12, 0, 0}));
    // No shift: the current hour has begun, so it is not ahead any more.
    EXPECT_EQ(NextReminderTime({0, 10, 14}, {2024, 5, 1, 10, 30, 0}), (LocalDateTime{2024, 5, 1, 14, 0, 0}));
    // A shift that reaches back never picks an hour already past.
    EXPECT_EQ(NextReminderTime({-3, 9, 13}, {2024, 5, 1, 11, 0, 0}), (LocalDateTime{2024, 5, 1, 13, 0, 0}));
}

// Writes down what the reminder asks of the notifications.
class Notifications : public Platform::NotificationService {
public:
    void RegisterChannel(const Platform::NotificationChannel& c) override {
        channels.push_back(c);
        calls.push_back("channel " + c.id);
    }
    // Hands out the running count as the id, so the first notification gets 1.
    int SendNotification(const Platform::LocalNotification& n, const std::string& channelId) override {
        sent.push_back(n);
        calls.push_back("send on " + channelId);
        return static_cast<int>(sent.size());
    }
    void CancelAllNotifications() override { calls.push_back("cancel all"); }
    std::vector<Platform::ScheduledNotification> Scheduled() const override { return {}; }

    // One list shared by the three recording methods, so a single comparison checks both what was
    // asked and in which order.
    std::vector<std::string> calls;
    std::vector<Platform::NotificationChannel> channels;
    std::vector<Platform::LocalNotification> sent;
};

class ReminderTest : public ::testing::Test {
protected:
    ReminderTest() {
        // The root comes before Load, which reads the real texts from the assets, and the tests
        // below compare against those texts.
        world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
        EXPECT_TRUE(localization.Load());
        world.SetService(&localization);
        world.SetService<Platform::NotificationService>(&notifications);
        world.SetService<Platform::DeviceClock>(&clock);
        balance = world.CreateObject("Balance")->AddComponent<Velorin::Balance>();
        auto tree = std::make_shared<Velorin::Data::BalanceData>();
        tree->reminderTimes = {2, 10, 18, 21};
        balance->balanceData = tree;
        reminder = world.CreateObject("Reminder")->AddComponent<Velorin::Reminder>();
        reminder->balance = balance;
    }
    ~ReminderTest() override {
        // The objects go first, while their services are still registered. The services are then
        // taken out because the members declared after the world are destroyed before it, which
        // would leave it with dangling pointers.
        world.DestroyAll();
        world.ClearService(&localization);
        world.ClearService<Platform::NotificationService>(&notifications);
        world.ClearService<Platform::DeviceClock>(&clock);
    }

    Engine::World world;
    // Built from the world's resources, so it must stay declared after the world.
    Platform::Localization localization{world.resources()};
    Notifications notifications;
    // Hour 20 is past 21 - 2 = 19, so nothing is left today, and tomorrow is day 32 of May: the
    // default clock exercises the roll over into June.
    Platform::ManualDeviceClock clock{{2024, 5, 31, 20, 15, 0}, 2 * 3600};
    Velorin::Balance* balance = nullptr;
    Velorin::Reminder* reminder = nullptr;
};

TEST_F(ReminderTest, KeepsOneReminderOnItsChannelWithTheGamesTexts) {
    reminder->OnEnabledInStage();
    // Cancelling comes before sending; the other way round would remove the reminder just
    // scheduled.
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"channel c0", "cancel all", "send on c0"}));
    const Platform::NotificationChannel& c = notifications.channels.at(0);
    EXPECT_EQ(c.name, "Default game channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_EQ(c.importance, Platform::Importance::High);
    EXPECT_TRUE(c.canShowBadge && c.enableLights && c.enableVibration);
    EXPECT_FALSE(c.canBypassDnd);
    EXPECT_EQ(c.lockScreenVisibility, Platform::LockScreenVisibility::Public);

    const Platform::LocalNotification& n = notifications.sent.at(0);
    EXPECT_EQ(n.title, "\xF0\x9F\x94\xB4 " + localization.Translate("LocalNotifications/Caption"));
    // The check above compares two results of the same lookup and would hold even if the key
    // itself came back; this one rules that out.
    EXPECT_NE(n.title, "\xF0\x9F\x94\xB4 LocalNotifications/Caption") << "the English text";
    std::vector<std::string> texts;
    for (int i = 1; i <= 3; ++i)
        texts.push_back(localization.Translate("LocalNotifications/Text_" + std::to_string(i)));
    // The text is drawn from three, so whichever was drawn is accepted.
    EXPECT_NE(std::find(texts.begin(), texts.end(), n.text), texts.end()) << n.text;
    EXPECT_EQ(n.smallIcon, "small_icon_id");
    EXPECT_EQ(n.largeIcon, "large_icon_id");
    EXPECT_EQ(n.fireTime, (LocalDateTime{2024, 6, 1, 10, 0, 0}))
        << "tomorrow's first hour, past the month's end";
}

TEST_F(ReminderTest, DrawsEachOfTheThreeTexts) {
    std::set<std::string> seen;
    // If the three texts are equally likely, the chance that 60 draws miss one is far below one in
    // a billion.
    for (int i = 0; i < 60; ++i) {
        reminder->Configure();
        seen.insert(notifications.sent.back().text);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ReminderTest, ABalanceWithoutHoursSchedulesAndCancelsNothing) {
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    // A shift alone yields no time. Nothing may be called then, not even the cancelling, so a
    // reminder scheduled earlier stays in place.
    tree->reminderTimes = {2};
    balance->balanceData = tree;
    reminder->Configure();
    EXPECT_TRUE(notifications.calls.empty());
}

TEST_F(ReminderTest, ComingBackToTheGameMovesTheReminderOn) {
    reminder->OnEnabledInStage();
    world.Step(1.0 / 60);
    world.application().hasFocus = false;
    // One frame must pass without focus, or the component would see no change when it returns.
    world.Step(1.0 / 60);
    clock.Set({2024, 6, 1, 9, 0, 0});
    world.application().hasFocus = true;
    // Two frames with focus: the second would show a reminder that is built again on every focused
    // frame.
    world.Step(1.0 / 60, 2);
    ASSERT_EQ(notifications.sent.size(), 2u) << "built again once, when the focus came back";
    // At 9 the hour 10 is already too near, as 10 - 2 = 8, so 18 is next.
    EXPECT_EQ(notifications.sent.back().fireTime, (LocalDateTime{2024, 6, 1, 18, 0, 0}));
}

}  // namespace

/*
 * Tests the embedded notification service with a clock set by hand and a presenter that only
 * records. A test registers a channel, sends reminders with a local time, moves the clock and runs
 * frames, in which the service shows what has come due. Restart builds a new service over the same
 * folder, so what it still knows must come from notifications.json. The last test checks the
 * calendar arithmetic of the clocks themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_clock.h"
#include "platform/notifications/embedded_notifications.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using Platform::LocalDateTime;

// Kept outside the presenter, which belongs to the service and goes with it at each Restart, so
// that the record covers all the starts of a test.
struct Shown {
    std::vector<std::string> titles;
    int closes = 0;
};

class RecordingPresenter : public Platform::NotificationPresenter {
public:
    explicit RecordingPresenter(Shown& shown) : shown_(shown) {}
    bool Show(const Platform::NotificationChannel& c, const Platform::LocalNotification& n) override {
        shown_.titles.push_back(n.title + " on " + c.id);
        // Tells the service that the notification was shown.
        return true;
    }
    void CloseAll() override { ++shown_.closes; }

private:
    Shown& shown_;
};

const Platform::NotificationChannel kChannel{"c0", "Default game channel", "Generic notifications",
                                             Platform::Importance::High, true, true, true, false,
                                             Platform::LockScreenVisibility::Public};

struct NotificationsTest : ::testing::Test {
    // The members declared further down are already built when this body runs, so Restart can use
    // the world, the clock, the folder and the record.
    NotificationsTest() { Restart(); }
    ~NotificationsTest() override {
        // The service works in the folder, so it goes before the folder is deleted.
        service.reset();
        fs::remove_all(folder);
    }
    // The game starts again over the same data folder.
    void Restart() {
        // Without this the new service would be built while the old one still existed, and two
        // would work on one folder.
        service.reset();
        service = std::make_unique<Platform::EmbeddedNotifications>(game.world, clock,
                                                                    std::make_unique<RecordingPresenter>(shown), folder);
    }
    // Gives a reminder on the full hour in May 2024. The day is not checked, so a test can pass
    // one beyond the end of the month.
    Platform::LocalNotification At(int day, int hour, std::string title = "Come back") {
        return {title, "Your rocket is fuelled", "small_icon_id", "large_icon_id", {2024, 5, day, hour, 0, 0}};
    }

    Testing::StoreWorld game;
    // The second value is the offset from UTC in seconds, here two hours: 17:00 local time is
    // 15:00 UTC.
    Platform::ManualDeviceClock clock{{2024, 5, 1, 17, 0, 0}, 2 * 3600};
    fs::path folder = Testing::TempDir("notifications");
    Shown shown;
    std::unique_ptr<Platform::EmbeddedNotifications> service;
};

TEST_F(NotificationsTest, AReminderIsKeptInTheDataFolderAndShowsWhenItsTimeComes) {
    service->RegisterChannel(kChannel);
    int id = service->SendNotification(At(1, 21), "c0");
    ASSERT_GT(id, 0);
    // The file holds the local time as text, not as seconds.
    EXPECT_NE(Testing::ReadAll(folder / "notifications.json").find("2024-05-01 21:00:00"), std::string::npos);

    Restart();  // kept across a start
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].fireAt, clock.FromLocal({2024, 5, 1, 21, 0, 0}));
    // One second early nothing may show; the step of one second below then reaches 21:00:00
    // exactly, which already counts as due.
    clock.Set({2024, 5, 1, 20, 59, 59});
    game.Frames(2);
    EXPECT_TRUE(shown.titles.empty());
    clock.AdvanceSeconds(1);
    game.Frames(2);
    EXPECT_EQ(shown.titles, (std::vector<std::string>{"Come back on c0"}));
    EXPECT_TRUE(service->Scheduled().empty());
    Restart();
    EXPECT_TRUE(service->Scheduled().empty()) << "shown once, gone from the schedule";
}

TEST_F(NotificationsTest, AReminderDueWhileTheGameWasNotRunningIsLoggedNotShownLate) {
    service->RegisterChannel(kChannel);
    service->SendNotification(At(1, 21), "c0");
    service->SendNotification(At(2, 10, "Tomorrow"), "c0");
    // The service is gone before the clock moves, so 21:00 passes with nobody to show the
    // reminder.
    service.reset();
    clock.Set({2024, 5, 1, 23, 0, 0});
    Restart();
    game.Frames(2);
    EXPECT_TRUE(shown.titles.empty());
    EXPECT_TRUE(game.log.Contains("[Notifications] \"Come back\" was due at 2024-05-01 21:00:00 while the game was not "
                                  "running: not shown late"));
    // Only the missed reminder leaves the schedule; the one for the next day waits on.
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].notification.title, "Tomorrow");
}

TEST_F(NotificationsTest, CancelAllTakesAwayTheScheduledAndTheShown) {
    service->RegisterChannel(kChannel);
    service->SendNotification(At(1, 21), "c0");
    service->SendNotification(At(32, 10, "Rolled over"), "c0");  // the 32nd of May is the 1st of June
    EXPECT_EQ(service->Scheduled()[1].notification.fireTime, (LocalDateTime{2024, 6, 1, 10, 0, 0}));
    service->CancelAllNotifications();
    EXPECT_EQ(shown.closes, 1);
    // Later than both fire times, so a reminder that survived the cancelling would show now or be
    // reported as missed after the restart.
    clock.Set({2024, 6, 2, 0, 0, 0});
    game.Frames(2);
    Restart();
    game.Frames(2);
    EXPECT_TRUE(shown.titles.empty());
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(NotificationsTest, ANotificationNeedsARegisteredChannelThatShowsSomething) {
    // A refused notification has the id -1, while accepted ones are above zero.
    EXPECT_EQ(service->SendNotification(At(1, 21), "c0"), -1);
    EXPECT_TRUE(game.log.ContainsError("[Notifications] No channel \"c0\""));
    Platform::NotificationChannel silent = kChannel;
    // A channel with no importance still takes the reminder; it is dropped with a log line when
    // its time comes.
    silent.importance = Platform::Importance::None;
    service->RegisterChannel(silent);
    service->SendNotification(At(1, 18), "c0");
    clock.Set({2024, 5, 1, 18, 0, 0});
    game.Frames(2);
    EXPECT_TRUE(shown.titles.empty());
    EXPECT_TRUE(game.log.Contains("its channel \"c0\" shows nothing"));
}

TEST_F(NotificationsTest, ADamagedScheduleIsKeptAsideAndTheServiceGoesOn) {
    // Three kinds of damage: an entry without its fields, text that is not JSON, and a nextId of
    // the wrong type in a file that is otherwise well formed.
    for (const char* text : {"{\"format\": 1, \"nextId\": 1, \"channels\": [], \"scheduled\": [{\"id\": 1}]}",
                             "[[[[", "{\"format\": 1, \"nextId\": \"two\", \"channels\": [], \"scheduled\": []}"}) {
        // The old service is closed first, so that it cannot touch the folder while the damaged
        // file is laid in it.
        service.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        Testing::WriteAll(folder / "notifications.json", text);
        Restart();
        // The set-aside file holds the same text as before, and the service starts with an empty
        // schedule that takes new reminders.
        EXPECT_EQ(Testing::ReadAll(folder / "notifications.json.damaged"), text);
        EXPECT_TRUE(service->Scheduled().empty());
        service->RegisterChannel(kChannel);
        EXPECT_GT(service->SendNotification(At(1, 21), "c0"), 0) << text;
    }
}

TEST(DeviceClock, LocalTimesRollOverAndFollowTheZone) {
    Platform::ManualDeviceClock clock({2024, 2, 28, 23, 30, 0}, -5 * 3600);
    EXPECT_EQ(clock.NowSeconds(), 1709181000);  // 2024-02-29 04:30 UTC
    // February 2024 has 29 days, so the 30th is the 1st of March.
    EXPECT_EQ(clock.ToLocal(clock.FromLocal({2024, 2, 30, 10, 0, 0})), (LocalDateTime{2024, 3, 1, 10, 0, 0}));
    // Hour 24 is midnight of the next day, which here carries into the next month and year.
    EXPECT_EQ(clock.ToLocal(clock.FromLocal({2024, 12, 31, 24, 0, 0})), (LocalDateTime{2025, 1, 1, 0, 0, 0}));
    // Times before 1970 are negative: this noon is -43200 local seconds. Division that rounds
    // towards zero would put it on day 0, the 1st of January, so the day has to be rounded down.
    EXPECT_EQ(clock.ToLocal(clock.FromLocal({1969, 12, 31, 12, 0, 0})), (LocalDateTime{1969, 12, 31, 12, 0, 0}));
    clock.AdvanceSeconds(3600);
    // 23:30 on the 28th plus an hour is 00:30 on the 29th, as 2024 is a leap year.
    EXPECT_EQ(clock.LocalNow(), (LocalDateTime{2024, 2, 29, 0, 30, 0}));
    EXPECT_EQ(clock.LocalNow().ToString(), "2024-02-29 00:30:00");
    Platform::SystemDeviceClock system;
    LocalDateTime now = system.LocalNow();
    // The two readings of the clock are taken at different moments and local time is cut to whole
    // seconds, so a small difference is allowed.
    EXPECT_LE(std::abs(system.FromLocal(now) - system.NowSeconds()), 2) << "local time and back";
}

}  // namespace

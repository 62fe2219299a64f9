// The cups of ended days and weeks: who wins, where the cups go, what the daily awards answer, and
// that awarding again changes nothing.
#include <filesystem>

#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

using Server::Identity;
using Server::Status;

// Milliseconds in a day, 24 * 60 * 60 * 1000. Advancing the clock by it keeps the time of day, so
// each advance ends exactly one daily board.
constexpr int64_t kDay = 86400000;

// The tests push daily results, move the clock past the end of a day or week, and let a scheduled
// job, a restart or a question trigger the awards. They then read the players' records and the
// cups board. Comparing State() before and after a second run shows whether awarding is
// repeatable.
class CupsTest : public BackendFixture {
protected:
    // Offset 0 asks for the day before the clock's current one, and each step goes one day further
    // back. Nobody asks, so the awards can be read without signing in.
    Answer Awards(int offset) {
        return Call(Identity::Nobody(), "getDailyAwards", {{"offset", offset}, {"pid", "a"}});
    }
    // Everything the cups change: the records and the cups board.
    json State() {
        return {{"players", Dump("players")},
                {"cups", Call(Identity::Nobody(), "getRating", {{"country", "cups"}, {"cloudFairIndex", 1}}).value}};
    }
};

TEST_F(CupsTest, TheDaysTopThreeWinGoldSilverAndBronzeOnce) {
    Push("a", "daily", 50, 10);
    Push("b", "daily", 70, 10);
    Push("c", "daily", 70, 5);
    Push("d", "daily", 10, 10);
    // With 999 it would take the gold if seasons were mixed; the check below finds no cups on its
    // record.
    Push("x", "daily", 999, 1, 0);  // an older season's client: the newest season gives the cups
    clock.Advance(kDay);
    Answer ran = ToAnswer(backend->RunDueJobs());
    ASSERT_TRUE(ran.ok()) << ran.message;
    // One day ended since the first push, so the job reports one awarded day; the second run below
    // reports 0.
    EXPECT_EQ(ran.value["days"], 1);

    json players = Dump("players");
    // c and b both have 70, but c needed 5 against 10 and ranks first. That makes c gold, b silver
    // and a, with 50, bronze, while d with 10 is fourth and gets nothing. The date stored is the
    // day that ended, not the day the job ran.
    EXPECT_EQ(players["c"]["dc"], (json{{"g", 1}, {"s", 0}, {"b", 0}, {"up", "2024-05-15"}}));
    EXPECT_EQ(players["b"]["dc"]["s"], 1);
    EXPECT_EQ(players["a"]["dc"]["b"], 1);
    // On a mutable json, indexing a missing key yields null, and null contains nothing, so this
    // holds whether or not d has a record.
    EXPECT_FALSE(players["d"].contains("dc"));
    EXPECT_FALSE(players["x"].contains("dc"));

    Answer yesterday = Awards(0);
    EXPECT_EQ(yesterday.value["date"], "2024-05-15");
    EXPECT_EQ(yesterday.value["maxOffset"], 0);
    ASSERT_EQ(yesterday.value["pedestal"].size(), 3u);
    EXPECT_EQ(yesterday.value["pedestal"][0], (json{{"pid", "c"}, {"s", 70}, {"t", 5.0}, {"sid", 0}}));
    EXPECT_EQ(yesterday.value["pedestal"][2]["pid"], "a");
    Answer cups = Call(Identity::Nobody(), "getRating", {{"country", "cups"}, {"cloudFairIndex", 1}});
    EXPECT_EQ(cups.value["list"][0], (json{{"pid", "c"}, {"g", 1}, {"s", 0}, {"b", 0}}));
    EXPECT_EQ(Call(Identity::Nobody(), "getRating", {{"country", "daily"}, {"cloudFairIndex", 1}}).value["totalSize"], 0)
        << "the new day's board starts empty";

    json once = State();
    EXPECT_EQ(ToAnswer(backend->RunDueJobs()).value["days"], 0);
    EXPECT_EQ(State(), once) << "running the job again changes nothing";
}

TEST_F(CupsTest, DaysThatEndedWhileNobodyRanTheBackendAreAwardedWhenItStarts) {
    auto folder = std::filesystem::temp_directory_path() / ("velorin_cups_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The path must be set before Reopen, which opens the store there; a file lets the results
    // outlive the backend that took them.
    databasePath = (folder / "cups.db").string();
    Reopen();
    Push("a", "daily", 5, 1);
    clock.Advance(kDay);
    Push("b", "daily", 6, 1);
    clock.Advance(3 * kDay);
    // The clock now stands at 2024-05-19. The days of a (05-15) and b (05-16) have both ended, and
    // each was alone on its board, so each gets a gold.
    Reopen();
    json after = Dump("players");
    EXPECT_EQ(after["a"]["dc"]["g"], 1);
    EXPECT_EQ(after["b"]["dc"]["g"], 1);
    EXPECT_EQ(after["b"]["dc"]["up"], "2024-05-16");
    Reopen();
    EXPECT_EQ(Dump("players"), after) << "a restart awards nothing twice";
    // Counting back from 05-19, offset 0 is 05-18, offset 1 is 05-17, which had no pushes, offset
    // 2 is b's 05-16 and offset 3 is a's 05-15, the oldest day with results.
    EXPECT_EQ(Awards(2).value["pedestal"][0]["pid"], "b");
    EXPECT_EQ(Awards(3).value["maxOffset"], 3);
    EXPECT_FALSE(Awards(1).value.contains("pedestal")) << "a day without results has no pedestal";
    // The backend goes first so that its database file is closed before the folder is removed.
    backend.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(CupsTest, AskingForTheAwardsAwardsTheEndedDayFirst) {
    Push("a", "daily", 5, 1);
    EXPECT_FALSE(Awards(0).value.contains("pedestal"));
    clock.Advance(kDay);
    // RunDueJobs is not called here: the question itself has to settle the day that just ended
    // before it answers.
    Answer awards = Awards(0);
    ASSERT_TRUE(awards.ok());
    EXPECT_EQ(awards.value["pedestal"][0]["pid"], "a");
    // The clock is at 05-16, so offset 0 is 05-15 and five days before that is 05-10. A day
    // without results still answers its date.
    EXPECT_EQ(Awards(5).value["date"], "2024-05-10");
}

TEST_F(CupsTest, TheWeeksBestOfItsDaysWinTheWeeklyCups) {
    // Wednesday to Sunday of one week, then Monday.
    Push("a", "daily", 50, 10);
    clock.Advance(kDay);
    Push("b", "daily", 40, 10);
    Push("a", "daily", 20, 10);
    clock.Advance(4 * kDay);  // Monday
    ASSERT_TRUE(ToAnswer(backend->RunDueJobs()).ok());
    json players = Dump("players");
    // The week takes each player's best day: 50 for a and 40 for b, so a's later 20 costs it
    // nothing. The date is the Sunday that closed the week.
    EXPECT_EQ(players["a"]["wc"], (json{{"g", 1}, {"s", 0}, {"b", 0}, {"up", "2024-05-19"}}));
    EXPECT_EQ(players["b"]["wc"]["s"], 1);
    // Wednesday's gold was a's alone; on Thursday b's 40 beat a's 20, which left a the silver.
    EXPECT_EQ(players["a"]["dc"], (json{{"g", 1}, {"s", 1}, {"b", 0}, {"up", "2024-05-16"}})) << "and each day's cups";
}

TEST_F(CupsTest, MaintainersRebuildTheCupsBoardAndCorrectTheRecords) {
    for (int day = 0; day < 3; ++day) {
        Push("a", "daily", 10, 1);
        // On the middle day b's 20 beats a's 10, on the others its 5 loses. So a ends with two
        // golds and a silver, b with one gold and two silvers.
        Push("b", "daily", day == 1 ? 20 : 5, 1);
        clock.Advance(kDay);
    }
    ASSERT_TRUE(ToAnswer(backend->RunDueJobs()).ok());
    json good = State();
    // A record's cups drift (a maintainer's slip) and the cups board is dropped.
    ASSERT_TRUE(Db(maintainer, Server::DbMethod::Put, "players/a/dc", {{"g", 9}, {"s", 9}, {"sv", "2024-05-16"}}).ok());
    ASSERT_TRUE(Db(maintainer, Server::DbMethod::Put, "players/z/dc", {{"g", 4}}).ok());
    Answer corrected = Call(maintainer, "service_CorrectPlayersCups", json::object());
    ASSERT_TRUE(corrected.ok()) << corrected.message;
    // Only a and z differ from what the ended days say; b's record already agrees and is not
    // counted.
    EXPECT_EQ(corrected.value["corrected"], 2);
    json players = Dump("players");
    EXPECT_EQ(players["a"]["dc"], (json{{"g", 2}, {"s", 1}, {"b", 0}, {"up", "2024-05-17"}, {"sv", "2024-05-16"}}))
        << "what the player's client keeps there stays";
    // No ended day gave z a cup, so its counts drop to zero rather than the record being removed.
    EXPECT_EQ(players["z"]["dc"], (json{{"g", 0}, {"s", 0}, {"b", 0}}));
    Answer rebuilt = Call(maintainer, "service_MakeCupsRating", {{"cloudFairIndex", 1}});
    ASSERT_TRUE(rebuilt.ok());
    // Only a and b are on the rebuilt board; z, with no cups left, has no row.
    EXPECT_EQ(rebuilt.value["size"], 2);
    EXPECT_EQ(State()["cups"], good["cups"]);
    EXPECT_EQ(Call(Identity::Player("a"), "service_MakeCupsRating", {{"cloudFairIndex", 1}}).status,
              Status::PermissionDenied);
}

}  // namespace
}  // namespace Testing

// Places and portions of the boards against a brute-force model, the three indices of a push, racing
// pushes, deletion and the countries list.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

using Server::Identity;
using Server::Status;

// A run as the model stores it. Only s and t take part in the order; sid is carried along and
// compared when a board is listed.
struct Result {
    int64_t s = 0;
    double t = 0;
    int sid = 0;
};

// Higher score first, then less time, then the smaller account id. As ids are unique on a board,
// two entries never tie. For two results of one account it says whether the first is strictly
// better, so equal ones give false.
bool Before(const std::string& a, const Result& ra, const std::string& b, const Result& rb) {
    if (ra.s != rb.s) return ra.s > rb.s;
    if (ra.t != rb.t) return ra.t < rb.t;
    return a < b;
}

// A board as the model keeps it: every account's best result, ordered on demand by brute force.
struct ModelBoard {
    std::map<std::string, Result> best;

    // Zero-based, and -1 for an account that is not on the board.
    int64_t PlaceOf(const std::string& uid) const {
        auto it = best.find(uid);
        if (it == best.end()) return -1;
        return CountBefore(uid, it->second, uid);
    }
    // Counts the entries ahead of r and leaves out the account in skip, so a player's own older
    // entry never pushes its new result down.
    int64_t CountBefore(const std::string& uid, const Result& r, const std::string& skip) const {
        int64_t n = 0;
        for (auto& [other, o] : best)
            if (other != skip && Before(other, o, uid, r)) ++n;
        return n;
    }
    std::vector<std::pair<std::string, Result>> Sorted() const {
        std::vector<std::pair<std::string, Result>> out(best.begin(), best.end());
        std::sort(out.begin(), out.end(), [](auto& x, auto& y) { return Before(x.first, x.second, y.first, y.second); });
        return out;
    }
    // The indices a push answers, and the push applied.
    json Push(const std::string& uid, const Result& r) {
        int64_t prev = PlaceOf(uid);
        int64_t alone = CountBefore(uid, r, uid);
        auto it = best.find(uid);
        // Only a strictly better result replaces the old one, so a push with equal score and time
        // keeps the earlier sid.
        bool better = it == best.end() || Before(uid, r, uid, it->second);
        if (better) best[uid] = r;
        return {{"prevIndex", prev}, {"notSoGoodResultIndex", alone}, {"newIndex", better ? alone : prev}};
    }
};

class RatingsTest : public BackendFixture {
protected:
    Answer Rating(const std::string& board, int season, std::optional<int> portion, const std::string& pid = "") {
        json data = {{"pid", pid}, {"country", board}, {"cloudFairIndex", season}};
        // Leaving the key out is different from sending 0: without it the server picks the portion
        // that holds the player.
        if (portion) data["portion"] = *portion;
        return Call(Identity::Nobody(), "getRating", data);
    }

    // Every portion of the board reads as the model's order, with the links at the right ends.
    void ExpectBoardIs(const std::string& board, int season, const ModelBoard& model) {
        auto sorted = model.Sorted();
        const int size = options.portionSize;
        // Rounds up, so 25 entries in portions of 10 make 3. An empty board still has one portion
        // to read, hence the minimum of 1.
        int portions = std::max<int>(1, (static_cast<int>(sorted.size()) + size - 1) / size);
        for (int p = 0; p < portions; ++p) {
            Answer a = Rating(board, season, p);
            ASSERT_TRUE(a.ok()) << a.message;
            const json& v = a.value;
            ASSERT_EQ(v["totalSize"], sorted.size()) << board;
            ASSERT_EQ(v["beginIndex"], p * size);
            size_t begin = static_cast<size_t>(p) * size;
            size_t end = std::min(sorted.size(), begin + size);
            // The end index is inclusive. The cast comes before the subtraction because an empty
            // board must give -1, and an unsigned 0 - 1 would wrap around.
            ASSERT_EQ(v["endIndex"], static_cast<int64_t>(end) - 1);
            json expected = json::array();
            // A null at the front stands for the link to the portion before, one at the back for
            // the link to the portion after; the first and last portions lack theirs.
            if (p > 0) expected.push_back(nullptr);
            for (size_t i = begin; i < end; ++i) {
                auto& [uid, r] = sorted[i];
                expected.push_back({{"pid", uid}, {"s", r.s}, {"t", r.t}, {"sid", r.sid}});
            }
            if (end < sorted.size()) expected.push_back(nullptr);
            ASSERT_EQ(v["list"], expected) << board << " portion " << p;
        }
    }
};

TEST_F(RatingsTest, RandomPushesAnswerAndListExactlyAsTheModel) {
    std::mt19937 rng(7);
    const std::vector<std::string> boards = {"global", "NO", "SE", "International", "daily"};
    const std::vector<double> times = {10, 12.5, 20};  // few times and scores: many ties
    std::vector<std::string> uids;
    // 7919 shares no factor with 1500, so each number from 0 to 1499 comes up exactly once, in
    // scattered order.
    for (int i = 0; i < 1500; ++i) uids.push_back("player" + std::to_string(i * 7919 % 1500));
    std::map<std::string, ModelBoard> model;  // season/board/day
    // The day is part of the key only for the daily board. Once the clock passes midnight the key
    // names a new, empty model, just as the server starts a new board.
    auto key = [&](int season, const std::string& board) {
        return std::to_string(season) + "/" + board + "/" + (board == "daily" ? std::to_string(clock.NowMs() / 86400000) : "");
    };
    for (int n = 1; n <= 12000; ++n) {
        // The clock moves before the push, so the push counts for the new day. At n = 12000 the
        // full comparison follows at once and sees daily boards with at most one entry, so the
        // empty portion is covered too.
        if (n % 4000 == 0) clock.Advance(86400000);  // a new day: a new daily board
        const std::string& uid = uids[rng() % uids.size()];
        const std::string& board = boards[rng() % boards.size()];
        int season = 1 + static_cast<int>(rng() % 2);
        // 40 scores and 3 times make 120 pairs for far more pushes, so the account id often has to
        // decide.
        Result r{static_cast<int64_t>(rng() % 40), times[rng() % times.size()], static_cast<int>(rng() % 30)};
        Answer a = Push(uid, board, r.s, r.t, season, r.sid);
        ASSERT_TRUE(a.ok()) << a.message;
        json expected = model[key(season, board)].Push(uid, r);
        // Comparing each answer as it comes names the first push that goes wrong, where the full
        // listing is too slow to do every time.
        ASSERT_EQ(a.value, expected) << "push " << n << " of " << uid << " to " << board;
        if (n % 3000 == 0)
            for (int s : {1, 2})
                for (auto& b : boards) ExpectBoardIs(b, s, model[key(s, b)]);
    }
    // Without a portion the answer is the player's own, with the player's place.
    const ModelBoard& global = model[key(1, "global")];
    // Place 57 is well inside the board; with portions of 10 it falls in portion 5.
    const std::string someone = global.Sorted()[57].first;
    Answer mine = Rating("global", 1, std::nullopt, someone);
    ASSERT_TRUE(mine.ok());
    EXPECT_EQ(mine.value["player"]["index"], 57);
    EXPECT_EQ(mine.value["player"]["portion"], 57 / options.portionSize);
    EXPECT_EQ(mine.value["portion"], 57 / options.portionSize);
    EXPECT_EQ(mine.value["player"]["leader"]["pid"], someone);
}

TEST_F(RatingsTest, APageReadAfterAPlayerMovedShowsTheNewOrder) {
    ModelBoard model;
    for (int i = 0; i < 100; ++i) {
        std::string uid = "p" + std::to_string(i);
        ASSERT_TRUE(Push(uid, "global", 1000 - i, 30).ok());
        model.Push(uid, {1000 - i, 30, 0});
    }
    Answer before = Rating("global", 1, 4);  // places 40..49
    // Index 0 is the link to the portion before, so the entry at place 40 is at index 1.
    ASSERT_EQ(before.value["list"][1]["pid"], "p40");
    // p45 climbs to the 6th place between the two reads.
    ASSERT_EQ(Push("p45", "global", 995, 1).value["newIndex"], 5);
    model.Push("p45", {995, 1, 0});
    // p45 left its old place for place 5, so p5 to p44 each moved down by one and p39 now opens
    // this portion. An answer remembered from the first read would still show p40.
    Answer after = Rating("global", 1, 4);
    EXPECT_EQ(after.value["list"][1]["pid"], "p39") << "everyone it passed moved down one place";
    ExpectBoardIs("global", 1, model);
    EXPECT_EQ(Rating("global", 1, 0).value["list"][5]["pid"], "p45");
}

TEST_F(RatingsTest, ThePushAnswersPreviousAloneAndNewPlaces) {
    // The cases run in order on one board, and each builds on those before it. The last three
    // numbers are the expected prevIndex, notSoGoodResultIndex and newIndex.
    struct Case {
        const char* uid;
        int64_t score;
        double time;
        int prev, alone, now;
    } cases[] = {
        {"a", 100, 10, -1, 0, 0},  // the first on an empty board
        {"b", 50, 10, -1, 1, 1},
        {"c", 70, 10, -1, 1, 1},
        {"c", 60, 10, 1, 1, 1},    // worse than its best: the best stays, the run alone would be 2nd
        {"c", 40, 10, 1, 2, 1},    // ... or 3rd
        {"c", 120, 10, 1, 0, 0},   // a new best takes the lead
        {"d", 100, 5, -1, 1, 1},   // equal score in less time ranks first
        {"e", 100, 5, -1, 2, 2},   // equal score and time: the account id decides ("d" < "e")
        {"a", 100, 10, 3, 3, 3},   // the same result again changes nothing
    };
    for (auto& c : cases) {
        Answer a = Push(c.uid, "global", c.score, c.time);
        ASSERT_TRUE(a.ok()) << a.message;
        EXPECT_EQ(a.value, (json{{"prevIndex", c.prev}, {"notSoGoodResultIndex", c.alone}, {"newIndex", c.now}}))
            << c.uid << " " << c.score;
    }
    // Seasons and boards do not mix.
    EXPECT_EQ(Push("a", "global", 1, 1, 2).value["newIndex"], 0);
    EXPECT_EQ(Push("a", "NO", 1, 1).value["newIndex"], 0);
}

TEST_F(RatingsTest, APlayerPushesOnlyItsOwnResultsAndDeletesOnlyItself) {
    ASSERT_TRUE(Push("a", "global", 10, 1).ok());
    json someoneElse = {{"player", {{"pid", "a"}, {"s", 99}, {"t", 1}}}, {"country", "global"}, {"cloudFairIndex", 1}};
    // A signed-in player who names another's pid is denied, while a caller without an identity is
    // told to sign in.
    EXPECT_EQ(Call(Identity::Player("b"), "pushPlayer", someoneElse).status, Status::PermissionDenied);
    EXPECT_EQ(Call(Identity::Nobody(), "pushPlayer", someoneElse).status, Status::Unauthenticated);
    EXPECT_EQ(Call(Identity::Player("b"), "deletePlayer", {{"pid", "a"}, {"cloudFairIndex", 1}}).status,
              Status::PermissionDenied);
    Answer board = Rating("global", 1, 0);
    ASSERT_EQ(board.value["totalSize"], 1);
    EXPECT_EQ(board.value["list"][0]["s"], 10) << "refused calls changed nothing";
}

TEST_F(RatingsTest, APushMarksAnExistingRecordAsCompeting) {
    ASSERT_TRUE(Db(Identity::Player("a"), Server::DbMethod::Patch, "players/a", {{"n", "Ann"}}).ok());
    ASSERT_TRUE(Push("a", "global", 1, 1).ok());
    ASSERT_TRUE(Push("b", "global", 1, 1).ok());
    // The push adds the mark to a's record but must not create a record for b, who has written
    // none.
    EXPECT_EQ(Dump("players"), (json{{"a", {{"n", "Ann"}, {"cmpt", true}}}})) << "no bare record for b";
}

TEST_F(RatingsTest, DeletingAPlayerRemovesTheRecordAndEveryEntry) {
    Identity a = Identity::Player("a");
    ASSERT_TRUE(Db(a, Server::DbMethod::Patch, "players/a", {{"n", "Ann"}}).ok());
    for (auto board : {"global", "NO", "daily"})
        for (int season : {1, 2}) ASSERT_TRUE(Push("a", board, 10, 1, season).ok());
    ASSERT_TRUE(Push("b", "global", 5, 1).ok());
    // The call names season 1, yet the checks below expect the entries of both seasons to be gone.
    ASSERT_TRUE(Call(a, "deletePlayer", {{"pid", "a"}, {"cloudFairIndex", 1}}).ok());
    EXPECT_TRUE(Get(maintainer, "players/a").value.is_null());
    // The weekly board was never pushed to; it is built from the daily results, so a must vanish
    // from there as well.
    for (auto board : {"global", "NO", "daily", "weekly"})
        for (int season : {1, 2}) {
            Answer r = Rating(board, season, 0, "a");
            EXPECT_FALSE(r.value.contains("player")) << board << season;
        }
    EXPECT_EQ(Rating("global", 1, 0).value["list"][0]["pid"], "b");
    // A maintainer may delete anyone.
    EXPECT_TRUE(Call(maintainer, "deletePlayer", {{"pid", "b"}, {"cloudFairIndex", 1}}).ok());
    EXPECT_EQ(Rating("global", 1, 0).value["totalSize"], 0);
}

TEST_F(RatingsTest, PortionsPastTheEndShowTheLastAndAnEmptyBoardShowsNothing) {
    // A portion beyond the end is brought back to the last one, which on an empty board is portion
    // 0 with the range 0 to -1.
    Answer empty = Rating("global", 1, 3);
    EXPECT_EQ(empty.value["list"], json::array());
    EXPECT_EQ(empty.value["beginIndex"], 0);
    EXPECT_EQ(empty.value["endIndex"], -1);
    for (int i = 0; i < 25; ++i) Push("p" + std::to_string(i), "global", i, 1);
    Answer last = Rating("global", 1, 99);
    EXPECT_EQ(last.value["portion"], 2);
    EXPECT_EQ(last.value["beginIndex"], 20);
    EXPECT_EQ(last.value["endIndex"], 24);
    EXPECT_TRUE(last.value["list"][0].is_null());
    // Places 20 to 24 are five entries, and the link to the portion before makes six.
    EXPECT_EQ(last.value["list"].size(), 6u) << "a link up, no link down";
}

TEST_F(RatingsTest, DailyAndWeeklyBoardsSayWhenTheyStartAfresh) {
    Push("a", "daily", 10, 1);
    Answer daily = Rating("daily", 1, 0);
    // The clock stands at noon, and the board ends at the next midnight. The weekly value below is
    // four days later, 4 * 86400000 ms more.
    EXPECT_EQ(daily.value["resetsAt"], 1715817600000) << "midnight after 2024-05-15";
    Answer weekly = Rating("weekly", 1, 0);
    EXPECT_EQ(weekly.value["resetsAt"], 1716163200000) << "Monday 2024-05-20";
    EXPECT_EQ(weekly.value["list"][0]["pid"], "a") << "the day's results make the week's board";
    EXPECT_FALSE(Rating("global", 1, 0).value.contains("resetsAt"));
}

TEST_F(RatingsTest, CountriesComeLargestFirst) {
    for (int i = 0; i < 3; ++i) Push("n" + std::to_string(i), "NO", 1, 1);
    // The largest country is pushed second and BY before AM, so neither order of arrival could
    // pass for the expected one: size decides, then the name. The extra SE entry belongs to season
    // 2 and must not make it 6.
    for (int i = 0; i < 5; ++i) Push("s" + std::to_string(i), "SE", 1, 1);
    Push("x", "BY", 1, 1);
    Push("y", "AM", 1, 1);
    Push("z", "SE", 1, 1, 2);  // another season
    Answer countries = Call(Identity::Nobody(), "getCountries", {{"cloudFairIndex", 1}});
    EXPECT_EQ(countries.value, json::parse(R"([{"name":"SE","size":5},{"name":"NO","size":3},
        {"name":"AM","size":1},{"name":"BY","size":1}])"));
}

TEST_F(RatingsTest, RacingPushesOfOnePlayerLoseNothingAndCountNothingTwice) {
    auto folder = std::filesystem::temp_directory_path() / ("velorin_race_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    databasePath = (folder / "race.db").string();
    Reopen();
    // Few accounts for many threads, so pushes for the same account overlap all the time.
    const std::vector<std::string> uids = {"r0", "r1", "r2", "r3", "r4"};
    const int threads = 8, pushes = 400;
    // Each thread writes only its own map, and the vector has its full size before they start, so
    // no lock is needed.
    std::vector<std::map<std::string, Result>> bestOf(threads);
    std::vector<std::thread> pool;
    std::atomic<int> failures{0};
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::mt19937 rng(100 + t);
            for (int i = 0; i < pushes; ++i) {
                const std::string& uid = uids[rng() % uids.size()];
                Result r{static_cast<int64_t>(rng() % 1000), static_cast<double>(rng() % 50), 0};
                json data = {{"player", {{"pid", uid}, {"s", r.s}, {"t", r.t}}}, {"country", "global"}, {"cloudFairIndex", 1}};
                Server::Reply reply = backend->Call(Identity::Player(uid), "pushPlayer", data.dump());
                int64_t place = reply.ok() ? json::parse(reply.json)["newIndex"].get<int64_t>() : -1;
                // Five accounts allow the places 0 to 4 only. An account counted twice could yield
                // 5 or more, and a refused call counts as a failure through -1.
                if (place < 0 || place >= static_cast<int64_t>(uids.size())) ++failures;
                auto it = bestOf[t].find(uid);
                if (it == bestOf[t].end() || Before(uid, r, uid, it->second)) bestOf[t][uid] = r;
            }
        });
    for (auto& thread : pool) thread.join();
    EXPECT_EQ(failures, 0);
    ModelBoard model;
    // The final board does not depend on the order of the pushes, only on each account's best, so
    // merging the threads' bests gives what the server must show.
    for (auto& best : bestOf)
        for (auto& [uid, r] : best) model.Push(uid, r);
    ExpectBoardIs("global", 1, model);
    Reopen();  // what storage kept is what memory showed
    ExpectBoardIs("global", 1, model);
    // The backend is closed before its files are deleted.
    backend.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Testing

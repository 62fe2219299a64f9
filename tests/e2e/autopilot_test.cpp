// The game flown by its autopilot headless: runs back to back with their statistics and the results kept
// in the profile, the same seed giving the same bytes, a replay that ends as recorded and one altered
// that is caught at its frame, two players' runs on a server's board, and the command line's mistakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "run_program.h"
#include "tests/server/server_process.h"

namespace {

using nlohmann::json;
using Testing::ReadAll;
using Testing::RunProgram;
using Testing::TempDir;
using Testing::WriteAll;

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    // Each pass takes the text from at to the next newline, or to the end if none is left. Empty
    // lines are dropped: "a\n\nb" gives "a" and "b", and a newline at the end adds nothing.
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos) eol = text.size();
        if (eol > at) lines.push_back(text.substr(at, eol - at));
        at = eol + 1;
    }
    return lines;
}

std::vector<std::string> Series(const std::filesystem::path& data, const std::string& stats, const char* runs = "3",
                                const char* seed = "7") {
    // The statistics go to the path in stats, or to standard output for "-". The caller picks the
    // data directory, so separate series can start from separate profiles.
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--autopilot", "--runs", runs, "--seed", seed, "--stats", stats,
                                         "--data-dir", data.string()});
    // EXPECT and not ASSERT, because GoogleTest's fatal checks return without a value and cannot
    // be used in a function that returns one.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.Lines();
}

TEST(AutopilotTest, ThreeRunsGiveTheirStatisticsTheProfileKeepsTheirBestAndTotalAndTheSeedTheBytes) {
    auto dir = TempDir("autopilot_series");
    // On standard output: the statistics alone, the log beside them on standard error.
    std::string printed;
    std::vector<json> lines;
    // The result mixes log lines with the statistics; a statistics line is told by its opening
    // brace.
    for (const std::string& line : Series(dir / "a", "-"))
        if (!line.empty() && line[0] == '{') {
            // Kept as text besides the parsed form, for the comparison with another seed at the
            // end.
            printed += line + "\n";
            lines.push_back(json::parse(line));
        }
    // One line for each of the three runs and a summary after them, which is read as lines[3]
    // below.
    ASSERT_EQ(lines.size(), 4u);
    int64_t best = 0, total = 0;
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const json& run = lines[i];
        EXPECT_EQ(run["run"], i + 1);
        for (const char* key : {"score", "ultas", "kits", "ufos"})
            EXPECT_TRUE(run[key].is_number_integer() && run[key] >= 0) << run.dump();
        EXPECT_GT(run["time"].get<double>(), 0) << run.dump();
        const std::string cause = run["cause"];
        EXPECT_TRUE(cause == "health" || cause == "crash" || cause == "desertion" || cause == "ufo") << cause;
        best = std::max<int64_t>(best, run["score"]);
        // The test keeps its own best and total from the run lines, so the profile is checked
        // against the statistics and not against itself.
        total += run["score"].get<int64_t>();
        times.push_back(run["time"]);
    }
    EXPECT_GT(total, 0) << "the autopilot collects plasma";
    std::sort(times.begin(), times.end());
    EXPECT_EQ(lines[3]["runs"], 3);
    // With three runs the median is the middle one after sorting: times of 40, 12 and 95 would
    // give 40.
    EXPECT_DOUBLE_EQ(lines[3]["median_time"].get<double>(), times[1]);

    auto profile = RunProgram(VELORIN_TOOL, {"--data-dir", (dir / "a").string(), "profile"});
    ASSERT_EQ(profile.exitCode, 0) << profile.output;
    const json player = json::parse(profile.output)["playerData"];
    // Scores of 30, 50 and 20 would have to leave 50 here and 100 in "ts" below.
    EXPECT_EQ(player["cm"]["m1"]["s"], best);
    EXPECT_EQ(player["ts"], total);

    // The same seed, the same bytes (a seed whose runs are short).
    Series(dir / "b", (dir / "b.jsonl").string(), "2", "1");
    // Each series gets a fresh data directory, so neither begins with a profile the other has left
    // behind.
    Series(dir / "c", (dir / "c.jsonl").string(), "2", "1");
    EXPECT_EQ(Split(ReadAll(dir / "b.jsonl")).size(), 3u);
    // Compared as raw bytes, so a different order of fields or another rounding of a number counts
    // as a difference as well.
    EXPECT_EQ(ReadAll(dir / "b.jsonl"), ReadAll(dir / "c.jsonl"));
    EXPECT_NE(ReadAll(dir / "b.jsonl"), printed) << "another seed, other runs";
    std::filesystem::remove_all(dir);
}

TEST(AutopilotTest, AReplayEndsAsRecordedAndAnAlteredOneIsCaughtAtItsFrame) {
    auto dir = TempDir("autopilot_replay");
    const auto record = dir / "run.jsonl";
    // (A seed whose first run lasts some 45 s.)
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--autopilot", "--runs", "1", "--seed", "15", "--record",
                                         record.string(), "--data-dir", (dir / "player").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = Split(ReadAll(record));
    // Also makes lines.size() / 3 at least 1, which the search for a line to alter depends on.
    ASSERT_GT(lines.size(), 4u);
    // The last line of a recording holds the outcome that the replay has to reach again.
    const json end = json::parse(lines.back())["end"];

    auto same = RunProgram(VELORIN_BINARY, {"--headless", "--replay", record.string()});
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_NE(same.output.find("the run ends as recorded: score " + std::to_string(end["score"].get<int>())),
              std::string::npos)
        << same.output;

    // One input line of the middle turned the other way and burning the other way.
    size_t at = 0;
    // Takes the first input line from a third of the way on. The search starts at index 1 or
    // later, so at == 0 can stand for "not found yet", and the loop ends as soon as it is set.
    for (size_t i = lines.size() / 3; i < lines.size() && !at; ++i)
        if (lines[i].find("\"thrust\"") != std::string::npos) at = i;
    ASSERT_GT(at, 0u);
    json altered = json::parse(lines[at]);
    // Thrust and direction are changed together, so that the flight departs from the recording
    // clearly enough to be seen at a checkpoint.
    altered["thrust"] = !altered["thrust"].get<bool>();
    altered["stick"] = altered["stick"].get<double>() + 40;
    // The frame the change takes effect at, the lower bound for the frame reported below.
    const int64_t frame = altered["f"];
    lines[at] = altered.dump();
    std::string text;
    // Split removed the newlines, so each line gets its own back; apart from the altered line the
    // recording keeps its content and order.
    for (const std::string& line : lines) text += line + "\n";
    WriteAll(dir / "altered.jsonl", text);
    auto diverged = RunProgram(VELORIN_BINARY, {"--headless", "--replay", (dir / "altered.jsonl").string()});
    EXPECT_EQ(diverged.exitCode, 1) << diverged.output;
    const size_t said = diverged.output.find("diverged at frame ");
    ASSERT_NE(said, std::string::npos) << diverged.output;
    // 18 is the length of "diverged at frame ", and stoll stops at the first character after the
    // digits.
    const int64_t caught = std::stoll(diverged.output.substr(said + 18));
    EXPECT_GE(caught, frame);
    // For a change at frame 1000 the report must name a frame from 1000 to 1060: an earlier one
    // would blame input that was still as recorded, a later one would mean that a checkpoint
    // missed it.
    EXPECT_LE(caught, frame + 60) << "the next checkpoint at the latest";
    std::filesystem::remove_all(dir);
}

// The first column of a query of the server's database (with its one text argument, if any), in order.
std::vector<std::string> Query(const std::filesystem::path& db, const char* sql, const std::string& argument = "") {
    // If the database does not open or the statement does not compile, the list stays empty, and
    // the comparison in the calling test reports it.
    std::vector<std::string> values;
    sqlite3* handle = nullptr;
    // Read-only, so a missing file is an error and not a new empty database, and the check cannot
    // change what it looks at.
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &query, nullptr) == SQLITE_OK) {
            // Parameters count from 1. SQLITE_TRANSIENT has SQLite take its own copy of the text.
            if (!argument.empty()) sqlite3_bind_text(query, 1, argument.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(query) == SQLITE_ROW)
                values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        }
        // Comes before the close, which SQLite refuses while a statement is still open. A null
        // statement, left by a failed prepare, is allowed here.
        sqlite3_finalize(query);
    }
    // Needed after a failed open too, since SQLite usually hands out a handle even then.
    sqlite3_close(handle);
    return values;
}

// The best score of each player on one kind of board ("global", "country", "daily"), in order.
std::vector<int64_t> Board(const std::filesystem::path& db, const std::string& kind) {
    std::vector<int64_t> scores;
    // The ascending order matters: the caller sorts its expected scores the same way before
    // comparing.
    for (const std::string& v : Query(db, "SELECT k1 FROM entries WHERE kind = ?1 ORDER BY k1", kind))
        scores.push_back(std::stoll(v));
    return scores;
}

// The profile view counts ("pv") of the players, in order.
std::vector<std::string> Views(const std::filesystem::path& db) {
    // The % stands for the player's part of the path. Players without such an entry give no row,
    // so the length of the list also tells how many players were viewed.
    return Query(db, "SELECT value FROM tree WHERE path LIKE 'players/%/pv' ORDER BY value");
}

TEST(AutopilotTest, TwoPlayersRunsAgainstAServerLandOnItsBoardsOneViewsTheOtherAndAKillLosesNothing) {
    auto dir = TempDir("autopilot_online");
    Testing::ServerProcess server;
    // Port 0 lets the system choose a free port, so tests can run side by side; Port() then gives
    // the one chosen.
    ASSERT_TRUE(server.Start(VELORIN_SERVER, {"--db", (dir / "server.db").string(), "--listen", "127.0.0.1:0"}))
        << server.Output();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    std::vector<int64_t> best;
    for (const char* seed : {"1", "9"}) {  // seeds whose two runs are short
        const auto stats = dir / (std::string(seed) + ".jsonl");
        // The data directory is named after the seed, so each seed is a player of its own, and the
        // later steps reach that player again through the same directory.
        auto r = RunProgram(VELORIN_BINARY, {"--headless", "--autopilot", "--runs", "2", "--seed", seed, "--stats",
                                             stats.string(), "--data-dir", (dir / seed).string(), "--server", url});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The log must not hold this complaint, or the boards could be read below before the
        // results had reached them.
        EXPECT_EQ(r.output.find("[RunSeries] The ratings have not answered"), std::string::npos) << r.output;
        std::vector<std::string> lines = Split(ReadAll(stats));
        ASSERT_EQ(lines.size(), 3u);
        // The third line is the summary; the better of the two runs is what the boards should keep
        // for this player.
        best.push_back(std::max(json::parse(lines[0])["score"].get<int64_t>(), json::parse(lines[1])["score"].get<int64_t>()));
    }
    // The first player opens the world rating and the other's profile from its row: one view is counted.
    auto other = RunProgram(VELORIN_TOOL, {"--data-dir", (dir / "9").string(), "profile"});
    // Parsing without exceptions; the nickname is taken from the saved profile because the rating
    // shows the player's row under it.
    const std::string nickname = json::parse(other.output, nullptr, false)["playerData"].value("n", "");
    ASSERT_FALSE(nickname.empty()) << other.output;
    // The waits give the calls time to be answered: the nickname can be tapped only once the
    // rating has shown its rows, and the last wait leaves time for the profile to be fetched and
    // the view counted.
    WriteAll(dir / "look.txt", "tap PlayButton\nwait 1\nopen Pause\nwait 1\nopen Rating\nwait 4\ntap-text \"" +
                                   nickname + "\"\nwait 4\n");
    auto look = RunProgram(VELORIN_BINARY, {"--headless", "--data-dir", (dir / "1").string(), "--server", url, "--script",
                                            (dir / "look.txt").string()});
    ASSERT_EQ(look.exitCode, 0) << look.output;

    // Killed outright and started again: what it confirmed is all there.
    server.Signal(SIGKILL);
    server.Wait();
    Testing::ServerProcess again;
    // The second server opens the same database file, so it has to cope with the state the kill
    // left behind.
    ASSERT_TRUE(again.Start(VELORIN_SERVER, {"--db", (dir / "server.db").string(), "--listen", "127.0.0.1:0"}))
        << again.Output();
    // An orderly stop this time; the database is read only after this server has exited with 0.
    again.Signal(SIGINT);
    ASSERT_EQ(again.Wait(), 0) << again.Output();
    std::sort(best.begin(), best.end());
    // Both players must be on each kind of board with their best score, so the three boards give
    // the same two numbers.
    for (const char* kind : {"global", "country", "daily"}) EXPECT_EQ(Board(dir / "server.db", kind), best) << kind;
    // A single row with "1": the player who was looked at has one view, and the one who looked has
    // no entry.
    EXPECT_EQ(Views(dir / "server.db"), std::vector<std::string>{"1"}) << "the other's profile viewed once\n" << look.output;
    std::filesystem::remove_all(dir);
}

TEST(AutopilotTest, TheSkillGivenIsTheOneThatFlies) {
    auto dir = TempDir("autopilot_skill");
    // A null first value means that --skill is left out, which must give the default of 0.7; the
    // second pair checks that a given value replaces it.
    for (const auto& [given, flies] : {std::pair<const char*, const char*>{nullptr, "skill 0.7"}, {"0.25", "skill 0.25"}}) {
        // 300 frames are enough here, since the test looks at the line logged about the skill and
        // not at a result.
        std::vector<std::string> args{"--headless", "--autopilot", "--runs", "1", "--frames", "300", "--data-dir",
                                      (dir / (given ? given : "default")).string()};
        if (given) args.insert(args.end(), {"--skill", given});
        auto r = RunProgram(VELORIN_BINARY, args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(std::string("[App] The autopilot flies, ") + flies), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(AutopilotTest, MistakesOnTheCommandLineAndFilesThatAreNoReplayAreUsageErrors) {
    auto dir = TempDir("autopilot_usage");
    std::filesystem::create_directories(dir / "folder");
    WriteAll(dir / "empty.jsonl", "");
    // Valid JSON, but a line of statistics without the "replay" mark, so it must be refused as the
    // wrong kind of file and not as broken text.
    WriteAll(dir / "stats.jsonl", "{\"run\":1,\"score\":3}\n");
    // The byte 0xFF never occurs in UTF-8, so this line fails although its brackets and quotes are
    // in order.
    WriteAll(dir / "utf8.jsonl", "{\"replay\":\"velorin\xff\"}\n");
    WriteAll(dir / "version.jsonl", "{\"replay\":\"velorin\",\"version\":9}\n");
    // Cut off in the middle of a key, like a file whose writing was interrupted.
    WriteAll(dir / "damaged.jsonl", "{\"replay\":\"velorin\",\"vers");
    const std::string data = (dir / "player").string();
    // The cases cover options without the one they depend on, values out of range or not numbers
    // ("nan" included, which a plain comparison with both bounds can let through), paths that
    // cannot be written, and the unusable replay files made above.
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--autopilot", "--runs", "3"}, "--runs needs --headless"},
        {{"--headless", "--runs", "3"}, "--runs needs --autopilot"},
        {{"--headless", "--autopilot", "--runs", "0"}, "--runs takes"},
        {{"--headless", "--autopilot", "--runs", "abc"}, "--runs takes"},
        {{"--headless", "--autopilot", "--runs", "-2"}, "--runs takes"},
        {{"--headless", "--autopilot", "--stats", "-"}, "--stats needs --runs"},
        {{"--headless", "--autopilot", "--runs", "1", "--stats", (dir / "folder").string()}, "is a folder"},
        {{"--headless", "--autopilot", "--runs", "1", "--stats", (dir / "none" / "s.jsonl").string()}, "cannot be written"},
        {{"--headless", "--autopilot", "--record", (dir / "folder").string()}, "is a folder"},
        {{"--headless", "--autopilot", "--runs", "1", "--skill", "abc"}, "--skill takes a number from 0 to 1"},
        {{"--headless", "--autopilot", "--runs", "1", "--skill", "1.5"}, "--skill takes a number from 0 to 1"},
        {{"--headless", "--autopilot", "--runs", "1", "--skill", "-0.1"}, "--skill takes a number from 0 to 1"},
        {{"--headless", "--autopilot", "--runs", "1", "--skill", "nan"}, "--skill takes a number from 0 to 1"},
        {{"--headless", "--skill", "0.5"}, "--skill needs --autopilot"},
        {{"--replay", (dir / "empty.jsonl").string()}, "--replay needs --headless"},
        {{"--headless", "--autopilot", "--replay", (dir / "empty.jsonl").string()}, "no --autopilot"},
        {{"--headless", "--replay", (dir / "empty.jsonl").string()}, "it is empty"},
        {{"--headless", "--replay", (dir / "folder").string()}, "folder"},
        {{"--headless", "--replay", (dir / "missing.jsonl").string()}, "replay"},
        {{"--headless", "--replay", (dir / "stats.jsonl").string()}, "not a replay"},
        {{"--headless", "--replay", (dir / "utf8.jsonl").string()}, "not JSON (or not UTF-8)"},
        {{"--headless", "--replay", (dir / "version.jsonl").string()}, "version 9"},
        {{"--headless", "--replay", (dir / "damaged.jsonl").string()}, "not JSON"},
    };
    for (Case& c : cases) {
        // Added to every case, so that a command line accepted by mistake would leave its profile
        // in this one directory, where the check after the loop looks for it.
        c.args.insert(c.args.end(), {"--data-dir", data});
        auto r = RunProgram(VELORIN_BINARY, c.args);
        // Exit code 2 marks a usage error, unlike the 1 of a replay that was read and then
        // diverged.
        EXPECT_EQ(r.exitCode, 2) << c.said << ": " << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.said << ": " << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "player" / "Player_Main")) << "nothing ran";
    std::filesystem::remove_all(dir);
}

}  // namespace

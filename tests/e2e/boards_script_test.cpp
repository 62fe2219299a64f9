// The boards end to end: velorin-server on loopback, 200 players who pushed their results through its
// HTTP interface as the game does, and the built game against it, headless, paging through the ratings
// and switching to the country and daily boards by script. Each answer's places and scores are checked
// against what the players pushed. And a server that takes the calls and never answers them.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "scripted_play.h"
#include "tests/server/server_process.h"

namespace {

using nlohmann::json;

constexpr int kPlayers = 200;
constexpr int kPortion = 50;  // leaders in a portion of a board
constexpr int kSeason = 1;    // the shipped balance's season

// 200 pilots, their results on the world board (and on their country's, DE or FR) and on today's
// board, in another order: no two results are alike, so each board has one order.
struct Pilot {
    std::string uid;
    int score = 0;
    int daily = 0;
    std::string country;
};

class Driver {
public:
    explicit Driver(int port) : client_("127.0.0.1", port) { client_.set_read_timeout(10); }

    // A new account, its record and its results, as a game pushes them after a run.
    bool Add(int i, Pilot& pilot, std::string& why) {
        auto session = client_.Post("/auth/anonymous", "", "application/json");
        if (!session || session->status != 200) return Failed("sign-up", session, why);
        json s = json::parse(session->body);
        pilot.uid = s["user"]["uid"];
        pilot.country = i % 2 ? "FR" : "DE";
        pilot.score = 5000 + 13 * i;
        pilot.daily = 100 + (i * 53) % 1000;
        httplib::Headers bearer = {{"Authorization", "Bearer " + s["idToken"].get<std::string>()}};
        char nickname[16];
        std::snprintf(nickname, sizeof nickname, "Pilot%03d", i);
        json record = {{"n", nickname}, {"co", pilot.country}, {"a", std::to_string(1 + i % 20)}};
        auto put = client_.Put(("/db/players/" + pilot.uid + ".json").c_str(), bearer, record.dump(), "application/json");
        if (!put || put->status != 200) return Failed("record", put, why);
        const std::pair<std::string, int> pushes[] = {{"global", pilot.score}, {pilot.country, pilot.score}, {"daily", pilot.daily}};
        for (const auto& [board, score] : pushes) {
            json data = {{"player", {{"pid", pilot.uid}, {"s", score}, {"t", 60.5}, {"sid", 21}}},
                         {"country", board},
                         {"cloudFairIndex", kSeason},
                         {"playerCountry", pilot.country},
                         {"playerNickname", nickname}};
            auto pushed = client_.Post("/functions/pushPlayer", bearer, json{{"data", data}}.dump(), "application/json");
            if (!pushed || pushed->status != 200) return Failed("push to " + board, pushed, why);
        }
        return true;
    }

private:
    static bool Failed(const std::string& what, const httplib::Result& r, std::string& why) {
        why = what + ": " + (r ? std::to_string(r->status) + " " + r->body : httplib::to_string(r.error()));
        return false;
    }
    httplib::Client client_;
};

// The scores of a board, best first.
std::vector<int> Ranked(const std::vector<Pilot>& pilots, const std::function<bool(const Pilot&)>& on,
                        int Pilot::*score) {
    std::vector<int> scores;
    for (const Pilot& p : pilots)
        if (on(p)) scores.push_back(p.*score);
    std::sort(scores.rbegin(), scores.rend());
    return scores;
}

// The line the ratings write for a portion of that board, as the pushed results rank.
std::string Served(const std::string& board, int portion, const std::vector<int>& ranked) {
    int begin = portion * kPortion;
    int end = std::min<int>(begin + kPortion, static_cast<int>(ranked.size())) - 1;
    return "[RatingPopup] Board \"" + board + "\", portion " + std::to_string(portion) + ": places " +
           std::to_string(begin + 1) + " to " + std::to_string(end + 1) + " of " + std::to_string(ranked.size()) +
           ", scores " + std::to_string(ranked[begin]) + " to " + std::to_string(ranked[end]);
}

TEST(BoardsScriptTest, TheRatingsPageThroughTheBoardsOfTwoHundredPlayersAsTheyPushedThem) {
    std::filesystem::path dir = Testing::TempDir("boards_script");
    Testing::ServerProcess server;
    ASSERT_TRUE(server.Start(VELORIN_SERVER, {"--db", (dir / "server.db").string(), "--listen", "127.0.0.1:0",
                                              "--maintainer-key", (dir / "maintainer.key").string(), "--portion-size",
                                              std::to_string(kPortion)}))
        << server.Output();
    Driver driver(server.Port());
    std::vector<Pilot> pilots(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        std::string why;
        ASSERT_TRUE(driver.Add(i, pilots[i], why)) << "player " << i << ": " << why;
    }

    // A player of Germany (the device's region); the pause holds the run, so the player stays off the
    // boards and the ratings open on their first portion.
    // Headless frames run no faster than real time while a call is under way: each wait gives the server
    // that many real seconds to answer before the next tap replaces the request.
    Testing::RunOptions german;
    german.environment = {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "de_DE.UTF-8"}};
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    Testing::Played p = Testing::PlayScript(dir,
        "wait 4\n"
        "tap PlayButton\n"
        "wait 3\n"
        "open Pause\n"
        "wait 1\n"
        "open Rating\n"
        "wait 3\n"
        "drag 0.5 0.75 0.5 0.35 0.5   # down the list to its last rows\n"
        "wait 1\n"
        "tap Down\n"
        "wait 3\n"
        "tap Down\n"
        "wait 3\n"
        "tap Up\n"
        "wait 3\n"
        "tap Country\n"
        "wait 3\n"
        "tap Daily\n"
        "wait 3\n"
        "screenshot daily.png\n",
        {"--headless", "--server", url}, german);
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;

    const std::vector<int> world = Ranked(pilots, [](const Pilot&) { return true; }, &Pilot::score);
    const std::vector<int> germany = Ranked(pilots, [](const Pilot& x) { return x.country == "DE"; }, &Pilot::score);
    const std::vector<int> today = Ranked(pilots, [](const Pilot&) { return true; }, &Pilot::daily);
    const std::string expected[] = {Served("global", 0, world), Served("global", 1, world), Served("global", 2, world),
                                    Served("global", 1, world), Served("DE", 0, germany), Served("daily", 0, today)};
    std::vector<std::string> served;
    for (const std::string& line : p.Lines())
        if (line.starts_with("[RatingPopup] Board ")) served.push_back(line);
    EXPECT_EQ(served, std::vector<std::string>(std::begin(expected), std::end(expected))) << p.result.output;
    for (const char* failure : {"[CloudFiller \"getRating\"] Failed", "[RatingPopup] Left out", "unusable"})
        EXPECT_EQ(p.result.output.find(failure), std::string::npos) << failure << "\n" << p.result.output;
    // The server logs a call after answering it, and its output is read on a thread of the test's own.
    EXPECT_TRUE(server.WaitForOutput("POST /functions/getRating 200", 30)) << server.Output();
    std::filesystem::remove_all(dir);
}

// A server that takes every connection and never says a word, until it goes.
class SilentServer {
public:
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 64) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        accepting_ = std::thread([this] {
            for (int c; (c = accept(listener_, nullptr, nullptr)) >= 0;) held_.push_back(c);
        });
    }
    ~SilentServer() {
        shutdown(listener_, SHUT_RDWR);
        if (accepting_.joinable()) accepting_.join();
        close(listener_);
        for (int c : held_) close(c);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread accepting_;
    std::vector<int> held_;
};

TEST(BoardsScriptTest, AServerThatNeverAnswersIsGivenUpOnAfterFiveSecondsAndTheRatingsSaySo) {
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    std::filesystem::path dir = Testing::TempDir("boards_silent");
    Testing::Played p = Testing::PlayScript(dir,
        "wait 4\n"
        "tap PlayButton\n"
        "wait 3\n"
        "open Pause\n"
        "wait 1\n"
        "open Rating\n"
        "wait 7\n"
        "tap Refresh                 # the no-connection sign's retry asks again\n"
        "wait 7\n",
        {"--headless", "--server", "http://127.0.0.1:" + std::to_string(silent.port())});
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
    auto lines = p.Lines();
    const std::string given = "[CloudFiller \"getRating\"] No answer within 5 s";
    size_t first = Testing::LineHolding(lines, given);
    size_t retried = Testing::LineHolding(lines, "[Script] line 8: tapped at");
    EXPECT_LT(first, retried) << p.result.output;
    EXPECT_LT(Testing::LineHolding(lines, given, retried), lines.size()) << "the retry is given up on too";
    EXPECT_EQ(p.result.output.find("[RatingPopup] Board"), std::string::npos) << "nothing came, nothing is shown";
    EXPECT_NE(p.result.output.find("[App] No server connection"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace

// Two games in one process, each with its own data folder and account, against velorin-server on a
// loopback port: their runs reach the three boards in the right order and places, one sees the other's
// profile, and a server killed and started again has lost nothing it confirmed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/progress/player.h"
#include "online_fixture.h"
#include "tests/platform/cloud_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Json = nlohmann::json;
using Places = std::array<int32_t, 3>;

struct Game {
    Game(const std::string& name, const std::string& url) : w(name, url) {
        w.web.answer = Platform::Answer<std::string>::Ok(R"({"country":"NL"})");
        player = w.MakePlayer();
        w.Settle();
    }
    // The places the three boards answered for the run.
    std::map<std::string, Places> Run(int64_t score, double time) {
        std::map<std::string, Places> places;
        auto done = [&places](const char* board) {
            return [&places, board](int32_t a, int32_t b, int32_t c) { places[board] = {a, b, c}; };
        };
        player->CompleteMission(score, time, {}, true, done("global"), done("local"), done("daily"), {}, {}, {});
        w.Settle();
        return places;
    }
    std::string Uid() { return player->Id.value_or(""); }

    Testing::OnlineWorld w;
    Velorin::Player* player = nullptr;
};

std::vector<std::string> Order(Testing::OnlineWorld& w, const std::string& board) {
    std::vector<std::string> order;
    for (const Json& leader : w.Leaders(board))
        order.push_back(leader["pid"].get<std::string>() + " " + std::to_string(leader["s"].get<int>()) + " " +
                        std::to_string(leader["t"].get<double>()).substr(0, 4));
    return order;
}

TEST(TwoGamesOnlineTest, BothReachTheBoardsInOrderSeeEachOtherAndKeepAllThatWasConfirmed) {
    std::filesystem::path folder = Testing::TempDir("two_games_server");
    Testing::TestServer server(folder);
    ASSERT_TRUE(server.Start()) << server.Output();
    Game a("a", server.Url());
    Game b("b", server.Url());
    ASSERT_EQ(a.player->GetData()->country, "NL");

    std::map<std::string, Places> expected = {{"global", {0, 1, 1}}, {"local", {0, 1, 1}}, {"daily", {0, 1, 1}}};
    EXPECT_EQ(a.Run(120, 60), expected) << "alone on every board";
    EXPECT_EQ(b.Run(150, 70), expected) << "ahead of the first game";
    expected = {{"global", {2, 1, 1}}, {"local", {2, 1, 1}}, {"daily", {2, 1, 1}}};
    EXPECT_EQ(a.Run(150, 65), expected) << "the same score, sooner: first";
    ASSERT_NE(a.Uid(), b.Uid());
    std::vector<std::string> order = {a.Uid() + " 150 65.0", b.Uid() + " 150 70.0"};
    for (const char* board : {"global", "NL", "daily"}) EXPECT_EQ(Order(b.w, board), order) << board;

    auto seen = Testing::Await<Platform::Answer<Velorin::Data::PlayerData>>(b.w.world.mainThread(), [&](auto done) {
        b.player->ViewPlayer(a.Uid(), done);
    });
    ASSERT_TRUE(seen && seen->Succeeded()) << (seen ? seen->error : "no answer");
    EXPECT_EQ(seen->value.nickname, a.player->GetData()->nickname);
    EXPECT_EQ(seen->value.profileViews, 1);
    b.w.Settle();
    EXPECT_EQ(a.w.Read("players/" + a.Uid() + "/pv"), 1) << "one view more online";
    Json record = a.w.Read("players/" + a.Uid());

    // Killed outright: what it answered stays, and both games go on with their accounts.
    server.Kill();
    ASSERT_TRUE(server.Start()) << server.Output();
    for (const char* board : {"global", "NL", "daily"}) EXPECT_EQ(Order(a.w, board), order) << board << " after the kill";
    EXPECT_EQ(a.w.Read("players/" + a.Uid()), record);
    b.player->SetNickname("Renamed");
    b.w.Settle();
    EXPECT_EQ(a.w.Read("players/" + b.Uid() + "/n"), "Renamed");
}

}  // namespace

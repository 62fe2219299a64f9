// The small parts of the online side: the maintenance calls and what they send, the social picture cache
// without a social network, and the country look-up service taken from the build settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "framework/build.h"
#include "game/online/facebook_data.h"
#include "game/online/service.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "player_fixture.h"

namespace {

using Json = nlohmann::json;

// The first half checks the name and the data of each call, the second what is logged and
// announced once answers come back.
TEST(ServiceTest, EachOperationCallsItsFunctionWithTheSeasonWhereTheServerNeedsIt) {
    Testing::PlayerWorld w;
    auto* service = w.world.CreateObject("Service")->AddComponent<Velorin::Service>();
    service->balance = w.balance;
    // A null `data` marks an operation called without any data. The others are compared as parsed
    // JSON, so the order of keys does not matter.
    struct Case {
        std::string function, argument;
        Json data;
    } cases[] = {
        {"service_MakeCupsRating", "", {{"cloudFairIndex", 3}}},
        {"service_CorrectPlayersCups", "", nullptr},
        {"service_DeleteCorruptedRecords", "", {{"cloudFairIndex", 3}}},
        {"service_Normalize", "", {{"cloudFairIndex", 3}, {"country", "daily"}}},
        {"service_GetPlayersNum", "", nullptr},
        {"service_GetPlayersWithUndefined", "n", {{"field", "n"}}},
        {"service_SendMessage", "uid-7", {{"pid", "uid-7"}, {"country", "BY"}}},
        {"deletePlayer", "uid-7", {{"cloudFairIndex", 3}, {"pid", "uid-7"}}},
    };
    for (const Case& c : cases) {
        // Leaves exactly one recorded call per row, which the size check relies on before calls[0]
        // is read.
        w.functions.calls.clear();
        ASSERT_TRUE(service->Run(c.function, c.argument)) << c.function;
        ASSERT_EQ(w.functions.calls.size(), 1u) << c.function;
        EXPECT_EQ(w.functions.calls[0].name, c.function);
        // No data means an empty string, not the text "null".
        if (c.data.is_null()) EXPECT_EQ(w.functions.calls[0].dataJson, "") << c.function << " sends nothing";
        else EXPECT_EQ(Json::parse(w.functions.calls[0].dataJson), c.data) << c.function;
    }
    // Run returns false both for a missing argument that the function needs and for a name it does
    // not know.
    EXPECT_FALSE(service->Run("service_SendMessage", "")) << "a message needs its player";
    EXPECT_FALSE(service->Run("service_Everything", ""));

    // What is logged of the answers.
    w.Settle();
    // Begins after the calls above have settled, so their answers reach neither this log nor
    // `answered`.
    Engine::LogCapture log;
    std::vector<std::pair<std::string, bool>> answered;
    service->Answered.Subscribe([&](const std::string& name, bool ok) { answered.emplace_back(name, ok); });
    // Handed out in the order of the four calls below: a number, a list, a cancellation and a
    // fault. The last two are both announced as not ok, but only the fault is logged as an error.
    w.functions.answers = {Platform::Answer<std::string>::Ok("12"), Platform::Answer<std::string>::Ok(R"(["a","b"])"),
                           Platform::Answer<std::string>::Cancel(), Platform::Answer<std::string>::Fault("PERMISSION_DENIED: no")};
    service->GetPlayersNum();
    service->GetPlayersWithUndefined("co");
    service->CorrectPlayersCups();
    service->MakeCupsRating();
    // The calls return before their answers are handled, so the checks have to wait for this.
    w.Settle();
    EXPECT_TRUE(log.Contains("[Cloud] 'service_GetPlayersNum' completed"));
    EXPECT_TRUE(log.Contains("Players num: 12"));
    EXPECT_TRUE(log.Contains("Pids:\na\nb\n"));
    EXPECT_TRUE(log.Contains("[Cloud] 'service_CorrectPlayersCups' cancelled"));
    EXPECT_TRUE(log.ContainsError("[Cloud] 'service_MakeCupsRating' faulted"));
    EXPECT_EQ(answered, (std::vector<std::pair<std::string, bool>>{{"service_GetPlayersNum", true},
                                                                   {"service_GetPlayersWithUndefined", true},
                                                                   {"service_CorrectPlayersCups", false},
                                                                   {"service_MakeCupsRating", false}}));
}

TEST(FacebookDataTest, WithoutASocialNetworkNothingLoadsAndWaitersWaitForTheCache) {
    Engine::World world;
    auto* data = world.CreateObject("FacebookData")->AddComponent<Velorin::FacebookData>();
    EXPECT_FALSE(data->IsConnected());
    Engine::LogCapture log;
    int delivered = 0;
    // Both requests stay waiting: without a connection no load starts, and neither callback is run
    // with an empty picture.
    data->GetAvatar("fb-1", "token", [&](const Velorin::FacebookData::Picture&) { ++delivered; });
    data->GetAvatar("fb-2", "token", [&](const Velorin::FacebookData::Picture&) { ++delivered; });
    world.Step(1.0 / 60, 10);
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(data->IsLoading("fb-1")) << "nothing is being loaded";
    EXPECT_EQ(log.Count("[FacebookData] Not connected"), 1) << "said once";

    auto picture = std::make_shared<Engine::Sprite>();
    // Puts the picture into the cache by hand, as a finished load would. The next frames serve the
    // waiter of "fb-1", while "fb-2" goes on waiting, so the count is 1.
    data->cachedUserPics["fb-1"] = picture;
    world.Step(1.0 / 60, 2);
    EXPECT_EQ(delivered, 1) << "the waiter of a picture that came";
    // Runs its callback inside the call, with no frame in between and with an empty token. It adds
    // 10 only for the very same sprite, hence 1 + 10 = 11.
    data->GetAvatar("fb-1", "", [&](const Velorin::FacebookData::Picture& p) { delivered += p == picture ? 10 : 0; });
    EXPECT_EQ(delivered, 11) << "a cached picture at once";
}

TEST(CountryLookUpTest, TheBuildsLookUpServiceIsAskedWhenThePlayerHasNone) {
    Testing::PlayerWorld w;
    // Has to be set before MakePlayer, since the look-up is sent while the player is being made.
    w.build->countryLookupUrl = "https://look.up/json";
    w.MakePlayer();
    ASSERT_FALSE(w.web.urls.empty());
    EXPECT_EQ(w.web.urls[0], "https://look.up/json");
    Testing::PlayerWorld own;
    own.build->countryLookupUrl = "https://look.up/json";
    // The player's own address is set in the configure callback, early enough for the look-up, and
    // goes before the one of the build.
    own.MakePlayer([](Velorin::Player& p) { p.ipUrl = "https://mine/"; });
    EXPECT_EQ(own.web.urls[0], "https://mine/");
}

}  // namespace

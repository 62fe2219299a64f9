// The end of a run: the best result, the three ratings and the record online.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"
#include "game/progress/player.h"
#include "player_fixture.h"

namespace {

using Json = nlohmann::json;
using Testing::PlayerWorld;

// What the three ratings answered, in the order the answers came.
struct Outcomes {
    // The entries read "<label> completed" or "<label> faulted", so one vector shows both which
    // callback ran and in what sequence. A board that calls nobody leaves no entry.
    std::vector<std::string> order;
    // Keyed by the label given in Complete ("local"), not by the country sent in the request
    // ("DE"). The three numbers are the callback's arguments in their order, and a later answer
    // for the same label overwrites the earlier one.
    std::map<std::string, std::array<int32_t, 3>> places;
    int better = 0;
};

// Drives a real player against the fake services of PlayerWorld. A test queues answers in
// w.functions.answers, calls Complete, lets w.Settle deliver the answers, then compares the
// outcomes, the requests sent and the stored result.
class PlayerProgressTest : public ::testing::Test {
protected:
    PlayerProgressTest() { player = w.MakePlayer(); }

    // Finishes a run and passes all seven callbacks: one for a new best, then three for success
    // and three for failure, in the order global, local, daily. The ratings answer later, during
    // w.Settle, so outcomes must not be read straight after this when compete is true.
    void Complete(int64_t score, double time, bool compete = true) {
        // Builds one callback per board. The lambda keeps the bare pointer to the label, which
        // stays valid however late the answer comes because the labels are string literals.
        auto done = [this](const char* board) {
            return [this, board](int32_t a, int32_t b, int32_t c) {
                outcomes.order.push_back(std::string(board) + " completed");
                outcomes.places[board] = {a, b, c};
            };
        };
        auto faulted = [this](const char* board) {
            return [this, board] { outcomes.order.push_back(std::string(board) + " faulted"); };
        };
        player->CompleteMission(score, time, [this] { ++outcomes.better; }, compete, done("global"), done("local"),
                                done("daily"), faulted("global"), faulted("local"), faulted("daily"));
    }
    // The "pushPlayer" requests sent since the last call, by board.
    std::map<std::string, Json> Pushes() {
        // Two requests for the same country would collapse into one entry, so a size of 3 also
        // proves that three different boards were addressed.
        std::map<std::string, Json> by;
        for (auto& call : w.functions.calls) {
            EXPECT_EQ(call.name, "pushPlayer");
            Json request = Json::parse(call.dataJson);
            by[request["country"].get<std::string>()] = request;
        }
        // Forgetting the calls is what makes a second Pushes show the next run alone. Tests that
        // do not care about the first run still call it for this effect.
        w.functions.calls.clear();
        return by;
    }
    // A record that does not exist is dumped as "null", which parses to a JSON null and not to an
    // empty object.
    Json Online() { return Json::parse(w.database.Dump("players/uid-1")); }

    PlayerWorld w;
    Velorin::Player* player = nullptr;
    Outcomes outcomes;
};

// The rows are one history of the same player, not independent cases: each is judged against the
// best left by the rows before it, so reordering them changes the expected values.
TEST_F(PlayerProgressTest, TheBestResultIsTheHighestScoreThenTheShortestTime) {
    struct Case {
        const char* name;
        int64_t score;
        double time;
        bool better;
        int64_t bestScore;
        double bestTime;
    } cases[] = {
        {"first run", 50, 40, true, 50, 40},
        {"lower score", 49, 10, false, 50, 40},
        {"same score, same time", 50, 40, false, 50, 40},
        {"same score, longer", 50, 41, false, 50, 40},
        {"same score, shorter", 50, 39.5, true, 50, 39.5},
        {"higher score", 51, 90, true, 51, 90},
    };
    // Counts the change event separately from the callback in outcomes.better; both must rise
    // together, and only on a new best.
    int changes = 0;
    player->CompletedMissionsChanged.Subscribe([&](const auto&) { ++changes; });
    int64_t total = 0;
    int betters = 0;
    for (const Case& c : cases) {
        Complete(c.score, c.time, false);
        // Runs that lose to the best still add to the total: 50, 99, 149, 199, 249, 300.
        total += c.score;
        // The bool adds 0 or 1, so the expected count after the six rows is 1, 1, 1, 1, 2, 3.
        betters += c.better;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomes.better, betters);
        EXPECT_EQ(changes, betters);
        const Velorin::Data::ResultData* best = player->BestResult();
        // The assertion ends the test on a null best, before the lines below read through the
        // pointer.
        ASSERT_TRUE(best);
        EXPECT_EQ(best->score, c.bestScore);
        EXPECT_EQ(best->time, c.bestTime);
        EXPECT_EQ(player->GetData()->totalScore, total);
        EXPECT_NE(w.ProfileJson().find("\"ts\":" + std::to_string(total)), std::string::npos) << "saved every run";
    }
    const Velorin::Data::ResultData* best = player->BestResult();
    EXPECT_EQ(best->balanceFairIndex, 3);
    EXPECT_EQ(best->skinId, 21) << "the skin the best was flown with";
    EXPECT_FALSE(best->pushedGlobal);
    EXPECT_TRUE(w.functions.calls.empty()) << "a player who does not compete reaches no rating";
}

// Answers are taken in the order the boards are asked, so the first one belongs to global. Its
// indices 0, -1 and 4 become places 1, 0 and 5; an index of -1 thus arrives as place 0.
TEST_F(PlayerProgressTest, ABestGoesToEveryBoardAndConfirmedPlacesMarkItPushed) {
    w.SignIn("uid-1");
    w.functions.answers = {Platform::Answer<std::string>::Ok(R"({"prevIndex":0,"notSoGoodResultIndex":-1,"newIndex":4})"),
                           Platform::Answer<std::string>::Ok(R"({"prevIndex":2,"notSoGoodResultIndex":2,"newIndex":2})"),
                           Platform::Answer<std::string>::Ok(R"({"prevIndex":9,"notSoGoodResultIndex":8,"newIndex":7})")};
    // Written straight into the data and not through SetCountry. The country is both the name of
    // the local board and the "playerCountry" sent to all three boards.
    player->GetData()->country = "DE";
    Engine::LogCapture log;
    Complete(120, 65.5);
    w.Settle();
    auto pushes = Pushes();
    ASSERT_EQ(pushes.size(), 3u);
    for (const char* board : {"global", "DE", "daily"}) {
        SCOPED_TRACE(board);
        const Json& r = pushes[board];
        // The whole object is compared, so an additional or missing key in "player" fails the test
        // as well as a wrong value.
        EXPECT_EQ(r["player"], (Json{{"pid", "uid-1"}, {"s", 120}, {"t", 65.5}, {"sid", 21}}));
        EXPECT_EQ(r["cloudFairIndex"], 3);
        EXPECT_EQ(r["playerCountry"], "DE");
        EXPECT_EQ(r["playerNickname"], player->GetData()->nickname.value());
    }
    EXPECT_EQ(outcomes.order, (std::vector<std::string>{"global completed", "local completed", "daily completed"}));
    EXPECT_EQ(outcomes.places["global"], (std::array<int32_t, 3>{1, 0, 5})) << "places are indices + 1";
    EXPECT_TRUE(log.Contains("prevPlace: 1 notSoGoodResultPlace: 0 newPlace: 5"));
    EXPECT_EQ(log.Count("[Cloud] 'pushPlayer' completed"), 3);
    EXPECT_TRUE(player->BestResult()->pushedGlobal);
    EXPECT_TRUE(player->BestResult()->pushedLocal);
    EXPECT_FALSE(player->BestResult()->pushedDaily) << "the daily flag is never marked";
}

// Which result a board receives depends on its own pushed flag. The two runs have different scores
// and times, 100 in 50 s and 70 in 20 s, so each request shows whether it carries the stored best
// or the new run.
TEST_F(PlayerProgressTest, AfterTheBestReachedTheGlobalBoardItRanksTheRunAlone) {
    w.SignIn("uid-1");
    player->GetData()->country = "DE";
    // One answer for each board of the first run. The checks after the second run look at its
    // requests and the stored best, not at its outcomes.
    w.functions.answers.assign(3, Platform::Answer<std::string>::Ok(R"({"prevIndex":0,"notSoGoodResultIndex":0,"newIndex":0})"));
    Complete(100, 50);
    w.Settle();
    // The result is dropped on purpose: the call empties the list of requests before the second
    // run.
    Pushes();
    player->MarkAsPushedLocal(false);  // as if the country board had failed
    ASSERT_TRUE(player->BestResult()->pushedGlobal);

    // Quicker but with a lower score, so it does not replace the best of 100.
    Complete(70, 20);
    w.Settle();
    auto pushes = Pushes();
    EXPECT_EQ(pushes["global"]["player"]["s"], 70) << "confirmed: this run alone";
    EXPECT_EQ(pushes["DE"]["player"]["s"], 100) << "not confirmed: the stored best again";
    EXPECT_EQ(pushes["DE"]["player"]["t"], 50.0);
    EXPECT_EQ(pushes["daily"]["player"]["s"], 70) << "the daily board always gets the run";
    EXPECT_EQ(player->BestResult()->score, 100);
}

// Nobody is signed in and no answers are queued, so this covers the whole chain from no account to
// three failures. The exact comparison of the order also shows that no success callback ran in
// between.
TEST_F(PlayerProgressTest, WithoutABackendEveryBoardFaultsInOrderAndNothingIsMarked) {
    Engine::LogCapture log;
    Complete(30, 12);
    // An anonymous sign-in and a country look-up come before the uploads, and all of these steps
    // must be over before the checks below.
    w.Settle(6);
    EXPECT_TRUE(w.auth.CurrentUser()) << "a player without an account is signed in anonymously";
    EXPECT_EQ(w.auth.CurrentUser()->displayName, player->GetData()->nickname.value());
    EXPECT_EQ(outcomes.order, (std::vector<std::string>{"global faulted", "local faulted", "daily faulted"}));
    EXPECT_EQ(log.Count("[Cloud] 'pushPlayer' faulted"), 3);
    EXPECT_TRUE(log.ContainsError("[Cloud] 'pushPlayer' faulted"));
    EXPECT_FALSE(player->BestResult()->pushedGlobal);
    EXPECT_EQ(player->GetData()->country, "International") << "the look-up before the upload found nothing";

    player->RepushDaily();
    w.Settle();
    EXPECT_EQ(outcomes.order.back(), "daily faulted") << "a repush uses the stored callbacks";
}

TEST_F(PlayerProgressTest, AnswersThatAreNotPlacesFailTheBoard) {
    w.SignIn("uid-1");
    // Three ways of not getting places, one per board: global gets a text where a number belongs,
    // local is cancelled, daily succeeds with an empty result. Of these, the unreadable answer
    // alone reaches a callback, the faulted one, although the call itself succeeded.
    w.functions.answers = {Platform::Answer<std::string>::Ok(R"({"prevIndex":"one"})"),
                           Platform::Answer<std::string>::Cancel(), Platform::Answer<std::string>::Ok("")};
    Engine::LogCapture log;
    Complete(30, 12);
    w.Settle();
    EXPECT_EQ(outcomes.order, (std::vector<std::string>{"global faulted"}))
        << "a cancelled call and an empty result call nobody";
    EXPECT_TRUE(log.Contains("[Cloud] 'pushPlayer' cancelled"));
    EXPECT_FALSE(player->BestResult()->pushedGlobal);
}

// Changes made before the first finished run stay local and are not lost: the first upload carries
// them. The 12 gems online are the 5 added before the run and the 7 added after it.
TEST_F(PlayerProgressTest, TheRecordGoesOnlineOnlyAfterTheFirstRun) {
    w.SignIn("uid-1");
    player->AddGems(5);
    player->SetNickname("Nova999");
    player->Equip(3);
    w.Settle();
    EXPECT_EQ(w.database.Dump("players/uid-1"), "null") << "nothing before the first finished run";

    // The run does not compete, which keeps it off the ratings but not out of the player's own
    // online record.
    Complete(42, 30, false);
    player->AddGems(7);
    w.Settle();
    Json online = Online();
    EXPECT_EQ(online["n"], "Nova999");
    EXPECT_EQ(online["g"], 12);
    EXPECT_EQ(online["e"], std::string("\x15\x03"));
    // Compared as a whole object, so this also fixes the set of keys of a stored result. Adding a
    // field to what is uploaded makes this line fail.
    EXPECT_EQ(online["cm"], (Json{{"m1", {{"s", 42}, {"t", 30.0}, {"pg", false}, {"pl", false}, {"bfi", 3}, {"sid", 21}}}}));
    // The value comes from outside the client and cannot be predicted, so its type is checked
    // instead.
    EXPECT_TRUE(online["lo"].is_number_integer()) << "the server's time";
    EXPECT_EQ(online["rg"], player->GetData()->registered);
    EXPECT_EQ(online["vrsn"], "1.2.3");
    EXPECT_EQ(online["co"], "International");
    EXPECT_FALSE(online.contains("cmpt")) << "never written by the client";
    EXPECT_FALSE(online.contains("f")) << "a null value removes its key";
}

// All handlers write to one list, so the final comparison checks the values, the order and the
// absence of extra events. SetLanguage sits among the calls and leaves no entry.
TEST_F(PlayerProgressTest, SettersFireTheirEvents) {
    std::vector<std::string> events;
    player->NicknameChanged.Subscribe([&](const std::string& v) { events.push_back("n=" + v); });
    player->AvatarChanged.Subscribe([&](const std::string& v) { events.push_back("a=" + v); });
    player->CountryChanged.Subscribe([&](const std::string& v) { events.push_back("co=" + v); });
    player->FacebookChanged.Subscribe([&](const std::string& v) { events.push_back("f=" + v); });
    player->GemsChanged.Subscribe([&](int64_t v) { events.push_back("g=" + std::to_string(v)); });
    player->RemoveAdsChanged.Subscribe([&](bool v) { events.push_back(v ? "ads removed" : "ads back"); });
    player->SetNickname("Halo321");
    player->SetAvatar("7");
    player->SetCountry("JP");
    // The event carries the id but not the token, which is therefore read from the data below.
    player->SetFacebookUserId("fb1", "token");
    player->SetLanguage("de");
    // A new player starts without gems, so 9 is both the amount added and the new total.
    player->AddGems(9);
    player->RemoveAds(true);
    EXPECT_EQ(events, (std::vector<std::string>{"n=Halo321", "a=7", "co=JP", "f=fb1", "g=9", "ads removed"}));
    // Taken before Grant yet showing its result afterwards: GetData gives access to the live data,
    // not to a snapshot.
    auto data = player->GetData();
    EXPECT_EQ(data->facebookToken, "token");
    EXPECT_EQ(data->language, "de");
    EXPECT_TRUE(player->IsAdsRemoved());
    player->Grant(4);
    EXPECT_EQ(data->grantCombo, 4);
    EXPECT_EQ(data->wasGranted, 0);
}

}  // namespace

namespace {

// Holds just the world. The tests make the player themselves, because one of them needs an account
// and the other must not have one.
class PlayerDeleteTest : public ::testing::Test {
protected:
    Testing::PlayerWorld w;
};

// The same player asks twice, first with a failing backend and then with a working one, so the
// first attempt must leave everything in place for the second.
TEST_F(PlayerDeleteTest, OnlyAConfirmedDeletionTakesTheAccountAndTheFile) {
    Velorin::Player* player = w.MakePlayer();
    w.SignIn("uid-1");
    w.functions.answers = {Platform::Answer<std::string>::Fault("no backend")};
    player->DeletePlayer();
    w.Settle();
    EXPECT_TRUE(w.auth.CurrentUser()) << "a failed deletion keeps the account";
    EXPECT_TRUE(std::filesystem::exists(w.ProfileFile()));
    EXPECT_FALSE(w.world.application().quitRequested);
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_EQ(w.functions.calls.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(w.functions.calls[0].dataJson),
              (nlohmann::json{{"pid", "uid-1"}, {"cloudFairIndex", 3}}));

    // An empty result is enough as confirmation here, unlike a rating's answer, where it leads to
    // no callback at all.
    w.functions.answers = {Platform::Answer<std::string>::Ok("")};
    player->DeletePlayer();
    w.Settle();
    EXPECT_FALSE(w.auth.CurrentUser());
    EXPECT_FALSE(std::filesystem::exists(w.ProfileFile()));
    EXPECT_TRUE(w.world.application().quitRequested);
}

// There is no Settle between the deletion and the checks: without an account nothing is asked of
// the backend, and the file is gone when DeletePlayer returns.
TEST_F(PlayerDeleteTest, WithoutAnAccountTheFileGoesAtOnce) {
    Velorin::Player* player = w.MakePlayer();
    player->DeletePlayer();
    EXPECT_FALSE(std::filesystem::exists(w.ProfileFile()));
    EXPECT_TRUE(w.world.application().quitRequested);
}

}  // namespace

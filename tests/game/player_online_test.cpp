// The player's online side against the real backend core, embedded in a temporary data folder: the
// record online, the three boards and their places, the sign-in paths, the Google link, views of other
// players, the statistics and the deletion of a player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "game/online/google_sync.h"
#include "game/progress/player.h"
#include "online_fixture.h"
#include "platform/cloud/auth.h"
#include "tests/platform/cloud_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Json = nlohmann::json;
using Places = std::array<int32_t, 3>;
using Testing::OnlineWorld;

// What the three ratings of the last run answered.
struct Outcomes {
    // Completions and faults share one list, so a single comparison checks both what happened and
    // in which order.
    std::vector<std::string> order;
    // The three numbers are the place before the run, the place this run would take alone, and the
    // place held afterwards. Places count from 1, and 0 means none.
    std::map<std::string, Places> places;
};

// The callbacks keep a reference to out and run during a later Settle, so out has to live until
// then. It is cleared once per call: two runs without a Settle between them report into the same
// Outcomes.
void Complete(Velorin::Player& player, Outcomes& out, int64_t score, double time, bool compete = true) {
    out = {};
    auto done = [&out](const char* board) {
        return [&out, board](int32_t a, int32_t b, int32_t c) {
            out.order.push_back(std::string(board) + " completed");
            out.places[board] = {a, b, c};
        };
    };
    auto faulted = [&out](const char* board) { return [&out, board] { out.order.push_back(std::string(board) + " faulted"); }; };
    player.CompleteMission(score, time, {}, compete, done("global"), done("local"), done("daily"), faulted("global"),
                           faulted("local"), faulted("daily"));
}

std::string Uid(OnlineWorld& w) {
    auto user = w.client->auth().CurrentUser();
    // Empty when nobody is signed in, so a test compares ids without checking for a user first.
    return user ? user->uid : "";
}

// Another account on the same backend pushes a result to a board.
void PushAs(OnlineWorld& device, const std::string& board, int64_t score) {
    auto user = Testing::Await<Platform::Answer<Platform::User>>(device.world.mainThread(), [&](auto done) {
        device.client->auth().SignInAnonymously(done);
    });
    // A failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_TRUE(user && user->Succeeded());
    Json pushed = device.Call("pushPlayer", {{"player", {{"pid", user->value.uid}, {"s", score}, {"t", 10.0}}},
                                             {"country", board}, {"cloudFairIndex", 3}});
    // Call turns a fault into null, so this check catches a refused push.
    ASSERT_TRUE(pushed.is_object());
}

TEST(PlayerOnlineTest, TheFirstFinishedRunSignsInUploadsTheRecordAndReachesTheThreeBoards) {
    OnlineWorld w("a");
    // Set before the player is made, because the country look-up runs at launch; its answer names
    // the local board, read below as "NL".
    w.web.answer = Platform::Answer<std::string>::Ok(R"({"country":"NL"})");
    Velorin::Player* player = w.MakePlayer();
    w.Settle();
    player->SetNickname("Nova");
    player->AddGems(3);
    // Gives a sign-in that came too early time to show itself before the check below.
    w.Settle();
    EXPECT_FALSE(w.client->auth().CurrentUser()) << "nothing online, not even an account, before the first run";

    Outcomes out;
    Complete(*player, out, 40, 12.5);
    w.Settle();
    std::string uid = Uid(w);
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(w.client->auth().CurrentUser()->displayName, "Nova") << "the new account is named after the record";
    EXPECT_EQ(out.order, (std::vector<std::string>{"global completed", "local completed", "daily completed"}));
    for (const char* board : {"global", "local", "daily"})
        EXPECT_EQ(out.places[board], (Places{0, 1, 1})) << board << ": no place before, the first after";
    // The sid of 21 is the starter skin. Whole objects are compared, so a field too many in an
    // entry fails as well as a wrong value.
    Json entry = {{"pid", uid}, {"s", 40}, {"t", 12.5}, {"sid", 21}};
    for (const char* board : {"global", "NL", "daily"}) EXPECT_EQ(w.Leaders(board), Json::array({entry})) << board;
    EXPECT_TRUE(player->BestResult()->pushedGlobal);
    EXPECT_TRUE(player->BestResult()->pushedLocal);

    Json record = w.Read("players/" + uid);
    EXPECT_EQ(record["n"], "Nova");
    EXPECT_EQ(record["g"], 3);
    EXPECT_EQ(record["co"], "NL");
    EXPECT_EQ(record["cm"]["m1"]["s"], 40);
    EXPECT_EQ(record["cmpt"], true) << "marked by the server's push";
    EXPECT_EQ(record["rg"], w.client->auth().CurrentUser()->createdAtMs) << "the account's creation";
    // A lower bound in milliseconds; a time stored in seconds would be a thousand times smaller
    // and fail.
    EXPECT_GT(record["lo"].get<int64_t>(), 1700000000000) << "the server's time";
    EXPECT_EQ(record["vrsn"], "1.2.3");
    EXPECT_FALSE(record.contains("tk")) << "another's view never holds the social token";
}

TEST(PlayerOnlineTest, AnUnconfirmedBestGoesToTheGlobalBoardAndEachRunToTheDailyOne) {
    OnlineWorld w("a");
    Velorin::Player* player = w.MakePlayer();
    w.Settle();
    // Set by hand, since the scripted look-up answers "offline" here; it makes DE the local board.
    player->GetData()->country = "DE";
    Outcomes out;
    Complete(*player, out, 90, 30, false);  // a best the boards never saw
    // The first run does not compete, so its 90 is stored but not pushed. The second run finds
    // that best unconfirmed and sends 90 to the global and local boards, while the daily board
    // gets the run's own 50.
    Complete(*player, out, 50, 10);
    w.Settle();
    std::string uid = Uid(w);
    EXPECT_EQ(w.Leaders("global")[0]["s"], 90) << "the stored best, not yet confirmed";
    EXPECT_EQ(w.Leaders("DE")[0]["s"], 90);
    EXPECT_EQ(w.Leaders("daily")[0]["s"], 50) << "this run";
    ASSERT_TRUE(player->BestResult()->pushedGlobal);

    // Confirmed on both: the next run is ranked alone, and the flags are left as they are.
    int changes = 0;
    // Subscribed after the first pushes were confirmed, so only the third run can raise the count.
    player->CompletedMissionsChanged.Subscribe([&](const auto&) { ++changes; });
    Complete(*player, out, 60, 10);
    w.Settle();
    EXPECT_EQ(out.places["global"], (Places{1, 1, 1})) << "a 60 would be first alone; the 90 stays";
    EXPECT_EQ(w.Leaders("global")[0]["s"], 90);
    EXPECT_EQ(w.Leaders("daily")[0]["s"], 60) << "the day's best of this player";
    EXPECT_EQ(changes, 0) << "pushes of a run that is not the best mark nothing";
    EXPECT_TRUE(player->BestResult()->pushedGlobal);
}

TEST(PlayerOnlineTest, PlacesAreTheBoardsPositionsPlusOne) {
    OnlineWorld w("a");
    // Each device shares w's backend and is gone after its turn, but its results stay on the
    // boards: 100, 101, 102 and 103.
    for (int i = 0; i < 4; ++i) {
        OnlineWorld other("o" + std::to_string(i), w);
        PushAs(other, "global", 100 + i);
        PushAs(other, "daily", 100 + i);
    }
    Velorin::Player* player = w.MakePlayer();
    Outcomes out;
    Complete(*player, out, 10, 5);
    w.Settle();
    EXPECT_EQ(out.places["global"], (Places{0, 5, 5})) << "no place before (-1), fifth behind four (4)";
    Complete(*player, out, 1000, 5);
    w.Settle();
    EXPECT_EQ(out.places["global"], (Places{5, 1, 1})) << "from the fifth place (4) to the first (0)";
    Complete(*player, out, 102, 50);
    w.Settle();
    // The run's own place leaves out the player's 1000. The 103 and the other 102, made in 10 s,
    // stand ahead of a 102 made in 50 s, so position 2 becomes place 3.
    EXPECT_EQ(out.places["daily"], (Places{1, 3, 1})) << "102 alone would be third (2); the 1000 stays first";
}

TEST(PlayerOnlineTest, AnInternationalPlayerIsLookedUpBeforeTheUploadAndRanksOnItsOldBoard) {
    OnlineWorld w("a");
    Velorin::Player* player = w.MakePlayer();  // the look-up fails: no region, no answer
    w.Settle();
    ASSERT_EQ(player->GetData()->country, "International");
    // Changed only after the launch look-up has failed, so the next look-up is the first to find a
    // country.
    w.web.answer = Platform::Answer<std::string>::Ok(R"({"country":"NL"})");
    Outcomes out;
    // The run pushes with the country at hand and also looks the country up again, and the
    // record's upload waits for that answer. That is why the boards say International while the
    // record says NL.
    Complete(*player, out, 40, 12);
    w.Settle();
    std::string uid = Uid(w);
    EXPECT_EQ(w.Leaders("International").size(), 1u) << "the pushes did not wait for the look-up";
    EXPECT_TRUE(w.Leaders("NL").empty());
    EXPECT_EQ(player->GetData()->country, "NL");
    EXPECT_EQ(w.Read("players/" + uid)["co"], "NL") << "the record went up after the look-up";
}

TEST(PlayerOnlineTest, WithoutABackendTheSignInFailsEveryBoardInOrder) {
    OnlineWorld w("a", "", true);
    Velorin::Player* player = w.MakePlayer();
    // Created before the run so that it is listening when the sign-in fails.
    Engine::LogCapture log;
    Outcomes out;
    Complete(*player, out, 40, 12);
    w.Settle();
    EXPECT_EQ(out.order, (std::vector<std::string>{"global faulted", "local faulted", "daily faulted"}));
    EXPECT_TRUE(log.ContainsError("[Player] Anonymous sign-in failed: the embedded backend cannot be opened"));
    // Left unset, so a later run still treats this best as unconfirmed and can push it.
    EXPECT_FALSE(player->BestResult()->pushedGlobal);
}

TEST(PlayerOnlineTest, TheAccountIsSignedInAtTheNextStartAndADeviceWithoutARecordDownloadsIt) {
    OnlineWorld w("a");
    Velorin::Player* player = w.MakePlayer();
    player->SetNickname("Vega");
    Outcomes out;
    Complete(*player, out, 40, 12);
    w.Settle();
    std::string uid = Uid(w);
    // The player goes before its file does, so no live player is left to write the file again.
    w.world.Destroy(&player->gameObject());
    w.Settle();
    std::filesystem::remove(w.ProfileFile());

    // The account outlives the restart while the local record is gone, which is the state of a
    // device that has to download.
    w.RestartCloud();
    Velorin::Player* again = w.MakePlayer();
    // Checked before any frame runs: the player has the account's id as soon as it wakes, while
    // the record still has to arrive.
    EXPECT_EQ(again->Id, uid) << "the account of the last run, from the start";
    EXPECT_TRUE(again->needDownloadPlayerFromDatabase);
    w.Settle();
    EXPECT_FALSE(again->needDownloadPlayerFromDatabase);
    EXPECT_EQ(again->GetData()->nickname, "Vega");
    ASSERT_TRUE(again->BestResult());
    EXPECT_EQ(again->BestResult()->score, 40);
    EXPECT_TRUE(std::filesystem::exists(w.ProfileFile())) << "saved";
}

TEST(PlayerOnlineTest, ViewingAnotherPlayersProfileCountsOneViewThereAndNoneOnTheOwn) {
    OnlineWorld a("a");
    OnlineWorld b("b", a);
    Velorin::Player* pa = a.MakePlayer();
    Velorin::Player* pb = b.MakePlayer();
    Outcomes out;
    Complete(*pa, out, 40, 12);
    // Both players report into the same out, which this test never reads; the runs are there to
    // create the accounts and their records.
    Complete(*pb, out, 30, 12);
    a.Settle();
    b.Settle();
    std::string uidB = Uid(b);
    // Await returns with the answer, and the Settle after it lets the view count reach the
    // database before the test reads it.
    auto view = [&](OnlineWorld& w, Velorin::Player& p, const std::string& uid) {
        auto answer = Testing::Await<Platform::Answer<Velorin::Data::PlayerData>>(w.world.mainThread(), [&](auto done) {
            p.ViewPlayer(uid, done);
        });
        w.Settle();
        return answer;
    };
    auto seen = view(a, *pa, uidB);
    ASSERT_TRUE(seen && seen->Succeeded()) << seen->error;
    // The answer already includes the view being made: the first one shows 1.
    EXPECT_EQ(seen->value.profileViews, 1) << "shown with this view";
    EXPECT_EQ(b.Read("players/" + uidB + "/pv"), 1);
    view(a, *pa, uidB);
    EXPECT_EQ(b.Read("players/" + uidB + "/pv"), 2);
    auto own = view(b, *pb, uidB);
    ASSERT_TRUE(own && own->Succeeded());
    EXPECT_EQ(own->value.profileViews, 2);
    EXPECT_EQ(b.Read("players/" + uidB + "/pv"), 2) << "the own profile counts no view";

    auto nobody = view(a, *pa, "no-such-player");
    // Checks only that an answer came; it is expected to be a fault, whose text is compared next.
    ASSERT_TRUE(nobody);
    EXPECT_NE(nobody->error.find("There is no record at players/no-such-player"), std::string::npos) << nobody->error;
    // Counting a view under a missing player would create a record holding nothing but pv.
    EXPECT_EQ(a.Read("players/no-such-player"), nullptr) << "a view of nobody writes nothing";
}

// Uses a separate server process, because the test has to take the backend away in the middle and
// bring it back with its data.
TEST(PlayerOnlineTest, DeletionQuitsOnlyAfterTheBackendRemovedThePlayerAndTheAccount) {
    Testing::TestServer server(Testing::TempDir("online_delete_server"));
    ASSERT_TRUE(server.Start()) << server.Output();
    OnlineWorld w("a", server.Url());
    Velorin::Player* player = w.MakePlayer();
    Outcomes out;
    Complete(*player, out, 40, 12);
    w.Settle();
    std::string uid = Uid(w);
    ASSERT_EQ(w.Leaders("global").size(), 1u);

    server.Kill();
    Engine::LogCapture log;
    player->DeletePlayer();
    // More than the default 10 s, to leave the call to a dead server time to fail.
    w.Settle(15);
    EXPECT_TRUE(log.ContainsError("[Cloud] 'deletePlayer' faulted"));
    // The quit, the profile file and the account all wait for the server's yes, so a failed
    // deletion changes nothing and can be repeated, as it is below.
    EXPECT_FALSE(w.world.application().quitRequested) << "the server never said yes";
    EXPECT_TRUE(std::filesystem::exists(w.ProfileFile()));
    EXPECT_EQ(Uid(w), uid);

    // The world keeps the URL it was given, so the server has to come back at the same address for
    // the second try to reach it.
    ASSERT_TRUE(server.Start()) << server.Output();
    player->DeletePlayer();
    w.Settle();
    EXPECT_TRUE(w.world.application().quitRequested);
    EXPECT_FALSE(std::filesystem::exists(w.ProfileFile()));
    EXPECT_FALSE(w.client->auth().CurrentUser());
    EXPECT_TRUE(w.Leaders("global").empty());
    EXPECT_EQ(w.Read("players/" + uid), nullptr);
}

// Each GoogleSync made by Attach, on whatever device, reports into the one events list, so a test
// with several devices has to empty it between them.
class GoogleSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = a.MakePlayer();
        sync = Attach(a);
    }
    Velorin::GoogleSync* Attach(OnlineWorld& w) {
        Engine::GameObject* go = w.world.CreateObject("Settings");
        auto* s = go->AddComponent<Velorin::GoogleSync>();
        // The label and the subscribers are in place before Settle runs the component's first
        // frames, so its first text and events are not missed.
        s->textButtonSync = go->AddComponent<Engine::Label>();
        for (auto [event, name] : {std::pair{&s->Started, "Started"}, {&s->Completed, "Completed"}, {&s->Failed, "Failed"}})
            event->Subscribe([this, name = std::string(name)] { events.push_back(name); });
        w.Settle();
        return s;
    }
    // Stands in for the Google account prompt: a name signs in with it, and nullopt is a cancelled
    // prompt.
    void Answer(OnlineWorld& w, std::optional<std::string> name) {
        w.googleSignIn.SetNamePrompt([name](auto reply) { reply(name); });
    }
    // Empties the list as it returns it, so each check sees only what happened since the last one.
    std::vector<std::string> Events() { return std::exchange(events, {}); }

    OnlineWorld a{"a"};
    Velorin::Player* player = nullptr;
    Velorin::GoogleSync* sync = nullptr;
    std::vector<std::string> events;
};

TEST_F(GoogleSyncTest, TheSyncButtonLinksAnAccountItMakesFirstThenUnlinks) {
    EXPECT_EQ(sync->textButtonSync->text, "Sync");
    EXPECT_FALSE(a.client->auth().CurrentUser());
    Answer(a, "alice");
    sync->OnClickButtonSync();
    a.Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Started", "Completed"}));
    ASSERT_TRUE(a.client->auth().CurrentUser()) << "an anonymous account first, then the link";
    EXPECT_TRUE(sync->LinkedWithGoogle());
    EXPECT_EQ(sync->textButtonSync->text, "Unsync");

    // Unlinking raises the same Started and Completed as linking, so only LinkedWithGoogle and the
    // button text tell the two apart.
    sync->OnClickButtonSync();
    a.Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Started", "Completed"}));
    EXPECT_FALSE(sync->LinkedWithGoogle());
    EXPECT_EQ(sync->textButtonSync->text, "Sync");

    // A cancelled Google sign-in changes nothing.
    std::string uid = Uid(a);
    // The player is unlinked but still signed in here, so the click goes on to the prompt, and the
    // cancelled prompt must leave the account as it was.
    Answer(a, std::nullopt);
    Engine::LogCapture log;
    sync->OnClickButtonSync();
    a.Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Started", "Failed"}));
    EXPECT_TRUE(log.Contains("[Google] Canceled"));
    EXPECT_EQ(Uid(a), uid);
    EXPECT_FALSE(sync->LinkedWithGoogle());
}

TEST_F(GoogleSyncTest, AGoogleAccountLinkedElsewhereSignsInToThatAccountAndStartsTheGameAgain) {
    Answer(a, "alice");
    sync->OnClickButtonSync();
    a.Settle();
    std::string linked = Uid(a);
    ASSERT_TRUE(sync->LinkedWithGoogle());
    // Drops the events of linking on the first device before the second one adds its own.
    Events();

    OnlineWorld b("b", a);
    Velorin::Player* other = b.MakePlayer();
    Outcomes out;
    // A finished run gives this device an account of its own, so signing in with alice later has
    // something to switch away from.
    Complete(*other, out, 10, 5);
    b.Settle();
    std::string own = Uid(b);
    ASSERT_NE(own, linked);
    Velorin::GoogleSync* second = Attach(b);
    Answer(b, "alice");
    second->OnClickButtonSync();
    b.Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Started", "Completed"}));
    EXPECT_EQ(Uid(b), linked) << "switched to the account of the Google link";
    EXPECT_TRUE(b.world.application().reloadRequested) << "the game starts again on it";
    // Without a local record the next start takes the download path; a file left behind would be
    // the old account's.
    EXPECT_FALSE(std::filesystem::exists(b.ProfileFile())) << "and downloads that account's record";

    // A Google account the backend refuses (one for another web client) is a failure, never a switch.
    OnlineWorld c("c", a);
    c.MakePlayer();
    Velorin::GoogleSync* third = Attach(c);
    // Changed after the component is set up but before the click, so the sign-in uses the new id.
    third->configuration.webClientId = "another-web-client";
    Answer(c, "alice");
    third->OnClickButtonSync();
    c.Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Started", "Failed"}));
    EXPECT_FALSE(c.world.application().reloadRequested);
    EXPECT_FALSE(third->LinkedWithGoogle());
    // This device finished no run and so had no account to compare with; what matters is that it
    // did not end up on alice's.
    EXPECT_NE(Uid(c), linked);
}

TEST(PlayerStatisticsOnlineTest, LaunchesAfterAnHourAwayAreCountedAndTheSummaryIsReadBack) {
    OnlineWorld w("a");
    Velorin::Player* player = w.MakePlayer();
    player->OnEnabledInStage();
    w.Settle();
    // Session numbers start at 1, so the list read back has null at index 0 and the count for
    // session 1 after it.
    EXPECT_EQ(w.Read("analytics/58/sessions"), Json::parse("[null,1]"));
    ASSERT_TRUE(player->GetAnalytics());
    EXPECT_EQ(player->GetAnalytics()->sessions, std::vector<std::string>{"1"});

    // Each absence is measured alone: 59 minutes count nothing, and the 61 that follow add one
    // session, not the 120 taken together.
    for (auto [minutes, counted] : {std::pair{59, false}, {61, true}}) {
        w.world.application().hasFocus = false;
        // Lets the player notice the lost focus before the clock moves; without these frames the
        // time away would have no starting point.
        w.Settle();
        w.clock.AdvanceSeconds(minutes * 60);
        w.world.application().hasFocus = true;
        w.Settle();
        EXPECT_EQ(player->GetCache()->Get()->sessionNumber58, counted ? 2 : 1) << minutes << " minutes away";
    }
    EXPECT_EQ(w.Read("analytics/58/sessions"), Json::parse("[null,1,1]"));

    // Rates are grouped by tens and rounded down: 59.9 falls under "50", while exactly 60 opens
    // the next group.
    player->CalcFpsSpread(59.9f);
    player->CalcFpsSpread(60);
    player->AddGems(5);
    w.Settle();
    EXPECT_EQ(w.Read("analytics/58/fps"), (Json{{"50", 1}, {"60", 1}}));
    std::string events = Testing::ReadAll(w.dir / "analytics.jsonl");
    EXPECT_NE(events.find(R"("event":"earn_virtual_currency","parameters":{"value":"5"})"), std::string::npos) << events;
}

}  // namespace

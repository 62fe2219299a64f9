// The store app's prompts: the review prompt at run starts (when it is due, what its answers do) and the
// in-app update.
#include "game/monetization/rate_prompt.h"
#include "game/monetization/update_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "game/data/balance_data.h"
#include "game/progress/player.h"
#include "platform/store_prompts/store_prompts.h"
#include "player_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Velorin::IsRatePromptDue;
using Velorin::RateState;

// After "later", the total must reach the interval times 2^(shown + 1) - 1. With 1000 and two
// showings that is 7000, and with four it is 31000, so 15000 is not enough. A prompt not yet
// answered ignores the number of showings and is due from the interval on. Rated and Never are
// final.
TEST(RatePromptDue, NeverAnsweredAtTheIntervalLaterAtOneThreeSevenFifteenTimesIt) {
    struct Case {
        RateState state;
        int32_t shown;
        int64_t total;
        bool due;
    } cases[] = {
        {RateState::NotShown, 0, 999, false}, {RateState::NotShown, 0, 1000, true},
        {RateState::NotShown, 5, 1000, true}, {RateState::Later, 0, 999, false},
        {RateState::Later, 0, 1000, true},    {RateState::Later, 1, 2999, false},
        {RateState::Later, 1, 3000, true},    {RateState::Later, 2, 6999, false},
        {RateState::Later, 2, 7000, true},    {RateState::Later, 3, 15000, true},
        {RateState::Later, 4, 15000, false},  {RateState::Rated, 0, 99000, false},
        {RateState::Never, 0, 99000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRatePromptDue(c.state, c.shown, c.total, 1000), c.due)
            << static_cast<int>(c.state) << " shown " << c.shown << " at " << c.total;
    // The in-game UI's own example: an interval of 100, asked at 300 while shown < 2 and at 700 while < 3.
    EXPECT_TRUE(IsRatePromptDue(RateState::Later, 1, 300, 100));
    // Two showings ask for 7 * 100 = 700, so 300 is too early.
    EXPECT_FALSE(IsRatePromptDue(RateState::Later, 2, 300, 100));
    EXPECT_TRUE(IsRatePromptDue(RateState::Later, 2, 700, 100));
    // Without this rule, an interval of zero would make every total large enough.
    EXPECT_FALSE(IsRatePromptDue(RateState::NotShown, 0, 5000, 0)) << "no interval: never";
}

// The store's review flow as the test answers it.
class Review : public Platform::ReviewService {
public:
    void RequestReviewFlow(
        std::function<void(Platform::ReviewErrorCode, const Platform::ReviewInfo&)> done) override {
        calls.push_back("request");
        // Answers within the call itself, so once the prompt asks, the whole flow is over in the
        // same frame.
        done(request, {"token"});
    }
    void LaunchReviewFlow(const Platform::ReviewInfo& info,
                          std::function<void(Platform::ReviewErrorCode)> done) override {
        // Keeps the token in the record, which proves that the info from the request is what gets
        // launched.
        calls.push_back("launch " + info.token);
        done(launch);
    }
    // A test sets these two codes before prompting to choose the step that fails.
    Platform::ReviewErrorCode request = Platform::ReviewErrorCode::NoError;
    Platform::ReviewErrorCode launch = Platform::ReviewErrorCode::NoError;
    std::vector<std::string> calls;
};

class RatePromptTest : public ::testing::Test {
protected:
    RatePromptTest() {
        w.world.SetService<Platform::ReviewService>(&review);
        w.Tree().rateInterval = 1000;
        player = w.MakePlayer();
        // Above the interval of 1000, so the prompt is due unless a test changes the total.
        player->GetData()->totalScore = 1500;
        prompt = w.world.CreateObject("StorePrompts")->AddComponent<Velorin::RatePrompt>();
        prompt->player = player;
    }
    ~RatePromptTest() override {
        // Objects are destroyed while the review service is still registered; it is then removed
        // because it is a member destroyed before the world.
        w.world.DestroyAll();
        w.world.ClearService<Platform::ReviewService>(&review);
    }
    // Parses the stored profile instead of looking at the live one, so it shows whether a change
    // was really written. A profile that cannot be parsed gives "?", which matches no state.
    std::string SavedState() const {
        Velorin::PlayerProfile saved;
        std::string error;
        return Velorin::FromJson(w.ProfileJson(), saved, error)
                   ? std::to_string(static_cast<int>(saved.rateState))
                   : "?";
    }

    Testing::PlayerWorld w;
    Review review;
    Engine::LogCapture log;
    Velorin::Player* player = nullptr;
    Velorin::RatePrompt* prompt = nullptr;
};

TEST_F(RatePromptTest, TheReviewIsAskedForAfterTwoSecondsAndAShownDialogCountsAsRated) {
    ASSERT_TRUE(prompt->ShowRatePromptIfDue());
    // Together with the next step this pins the delay: nothing has been asked after 2.1 s, and
    // everything is done by 2.3 s.
    Testing::StepSeconds(w.world, 2.1, 0.05);
    EXPECT_TRUE(review.calls.empty());
    Testing::StepSeconds(w.world, 0.2, 0.05);
    EXPECT_EQ(review.calls, (std::vector<std::string>{"request", "launch token"}));
    EXPECT_EQ(player->profile->rateState, RateState::Rated);
    EXPECT_EQ(SavedState(), "3") << "saved";
    // The total is still 1500 and above the interval, so only the new state can refuse here.
    EXPECT_FALSE(prompt->ShowRatePromptIfDue()) << "rated: never again";
}

TEST_F(RatePromptTest, FailuresLogTheStoresCodeAndChangeNothing) {
    using Code = Platform::ReviewErrorCode;
    // The second round depends on the first: its prompt is due only because the failed request
    // left the state at NotShown. The first round fails before the launch, the second at the
    // launch.
    for (auto [request, launch, line] :
         {std::tuple{Code::NetworkError, Code::NoError, "RequestReviewFlow: NetworkError"},
          {Code::NoError, Code::InternalError, "LaunchReviewFlow: InternalError"}}) {
        review.request = request;
        review.launch = launch;
        ASSERT_TRUE(prompt->ShowRatePromptIfDue());
        Testing::StepSeconds(w.world, 2.5, 0.05);
        EXPECT_TRUE(log.ContainsError(std::string("[RatePrompt] ") + line)) << line;
        EXPECT_EQ(player->profile->rateState, RateState::NotShown);
    }
}

TEST_F(RatePromptTest, NotDueOrInTheEditorNothingIsAsked) {
    // One point below the interval. The later 5000 is well above it, so the second refusal comes
    // from the editor flag alone.
    player->GetData()->totalScore = 999;
    EXPECT_FALSE(prompt->ShowRatePromptIfDue());
    player->GetData()->totalScore = 5000;
    w.world.application().isEditor = true;
    EXPECT_FALSE(prompt->ShowRatePromptIfDue());
    // Longer than the prompt's delay, so a request that had been started in spite of the refusal
    // would show up.
    Testing::StepSeconds(w.world, 3, 0.05);
    EXPECT_TRUE(review.calls.empty());
}

// The update manager as the test answers it: one check, a download in two steps.
class Updates : public Platform::UpdateManager {
public:
    void CheckForUpdate(std::function<void(const Platform::UpdateInfo&)> done) override {
        calls.push_back("check");
        // Answers at once with whatever info the test has set.
        done(info);
    }
    void StartUpdate(const Platform::UpdateInfo&,
                     std::function<void(const Platform::InstallState&)> onState) override {
        calls.push_back("start");
        // Reports both states inside the call: first a quarter of the download, then its end, so
        // the progress line and the completion can be checked without stepping.
        onState({Platform::InstallStatus::Downloading, 512, 2048});
        onState({Platform::InstallStatus::Downloaded, 2048, 2048});
    }
    void CompleteUpdate() override { calls.push_back("complete"); }
    Platform::UpdateInfo info;
    std::vector<std::string> calls;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest() {
        world.SetService<Platform::UpdateManager>(&updates);
        check = world.CreateObject("StorePrompts")->AddComponent<Velorin::UpdateCheck>();
    }
    ~UpdateCheckTest() override {
        // The same order as for the review prompt: objects first, then the service they use.
        world.DestroyAll();
        world.ClearService<Platform::UpdateManager>(&updates);
    }
    Engine::World world;
    Updates updates;
    Engine::LogCapture log;
    Velorin::UpdateCheck* check = nullptr;
};

TEST_F(UpdateCheckTest, AnAvailableUpdateIsTakenDownloadedAndInstalled) {
    updates.info.availability = Platform::UpdateAvailability::Available;
    check->CheckForUpdateSoon();
    // Still inside the half second delay; the next step passes it.
    Testing::StepSeconds(world, 0.4, 0.05);
    EXPECT_TRUE(updates.calls.empty()) << "half a second later";
    Testing::StepSeconds(world, 0.2, 0.05);
    // The install is completed by the Downloaded report itself, not by a separate request from the
    // test.
    EXPECT_EQ(updates.calls, (std::vector<std::string>{"check", "start", "complete"}));
    EXPECT_TRUE(log.Contains("[UpdateCheck] Downloaded: 512 from a total of: 2048"));
    EXPECT_TRUE(log.Contains("[UpdateCheck] Status: Update downloaded"));
}

TEST_F(UpdateCheckTest, NoUpdateOrTheEditorTakesNothing) {
    updates.info.availability = Platform::UpdateAvailability::NotAvailable;
    // The direct call has no delay, so its result can be checked without stepping the world.
    check->CheckForUpdate();
    EXPECT_EQ(updates.calls, (std::vector<std::string>{"check"}));
    // An unknown availability with an error text is logged as an error, unlike a plain "not
    // available".
    updates.info = {Platform::UpdateAvailability::Unknown, 0, 0, "the store cannot be reached"};
    check->CheckForUpdate();
    EXPECT_TRUE(log.ContainsError("[UpdateCheck] CheckForUpdate: the store cannot be reached"));
    // Forgets the two checks above, so an empty list speaks for the editor case alone.
    updates.calls.clear();
    world.application().isEditor = true;
    // In the editor not even the check may be made, although the step below goes well past the
    // delay.
    check->CheckForUpdateSoon();
    Testing::StepSeconds(world, 1, 0.05);
    EXPECT_TRUE(updates.calls.empty());
}

}  // namespace

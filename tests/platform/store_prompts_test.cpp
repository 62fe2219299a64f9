/*
 * Drives the embedded store's review and update prompts on a simulated phone screen, from the
 * game's request to the callback that ends it. A test asks the store for information, steps the
 * world until the callback answers, hands that information back to launch the prompt, and then
 * taps the prompt's controls by index. Answers arrive in later frames, so a result is read only
 * after frames have been stepped. The log is checked where the callback's code alone cannot tell
 * two outcomes apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/store_prompts/embedded_store_prompts.h"
#include "platform/store_prompts/prompt_screen.h"
#include "store_fixture.h"

namespace {

using Platform::EmbeddedStorePrompts;
using Platform::InstallStatus;
using Platform::ReviewErrorCode;

struct PromptsTest : ::testing::Test {
    explicit PromptsTest(EmbeddedStorePrompts::Options options = {}) : prompts(game.world, options) {}

    // The review information the store hands out, once it has answered.
    std::optional<Platform::ReviewInfo> Request(ReviewErrorCode expected = ReviewErrorCode::NoError) {
        std::optional<ReviewErrorCode> code;
        Platform::ReviewInfo info;
        // The callback writes to locals by reference, so it has to run before this method returns;
        // the two frames stepped below give it that time.
        prompts.RequestReviewFlow([&](ReviewErrorCode c, const Platform::ReviewInfo& i) {
            code = c;
            info = i;
        });
        EXPECT_FALSE(code) << "answered in a later frame";
        game.Frames(2);
        EXPECT_EQ(code, expected);
        // An empty optional compares unequal to every code, so a store that never answered gives
        // nullopt here just as an error does.
        if (code != ReviewErrorCode::NoError) return std::nullopt;
        return info;
    }
    std::string Text(const std::string& path) {
        // The path must lead to an object with a Label; a path that is not found yields "(none)",
        // so the comparison fails with readable text instead of a null access.
        Engine::GameObject* go = game.world.Find(path);
        return go ? go->GetComponent<Engine::Label>()->text : "(none)";
    }

    // Declared before the prompts because they are built on its world; members are destroyed in
    // reverse order, so the world outlives them.
    Testing::StoreWorld game;
    EmbeddedStorePrompts prompts;
};

TEST_F(PromptsTest, TheReviewFlowShowsTheStarsAndCompletesOnceRated) {
    auto info = Request();
    ASSERT_TRUE(info);
    std::optional<ReviewErrorCode> done;
    prompts.LaunchReviewFlow(*info, [&](ReviewErrorCode c) { done = c; });
    ASSERT_TRUE(prompts.screen());
    EXPECT_EQ(Text("RateScreen/Canvas/Card/Face/Title"), "Rate Velorin");
    Platform::PromptScreen* rate = prompts.screen();

    game.Tap(rate->button(1));
    EXPECT_TRUE(prompts.screen()) << "Submit waits for a rating";
    // Stars count from 0, so star 3 is the fourth and gives a rating of 4.
    game.Tap(rate->star(3));
    EXPECT_EQ(rate->rating(), 4);
    // Star 0 is lit by any rating, so comparing with its colour tells lit from unlit without
    // naming either colour.
    auto starColor = [&](int i) { return rate->star(i)->gameObject().GetComponent<Engine::Image>()->color; };
    EXPECT_EQ(starColor(3), starColor(0));
    EXPECT_NE(starColor(4), starColor(0)) << "the fifth star stays unlit";
    game.Tap(rate->button(1));
    game.Frames(2);
    EXPECT_FALSE(prompts.screen());
    EXPECT_EQ(done, ReviewErrorCode::NoError);
    EXPECT_TRUE(game.log.Contains("[Review] Rated 4 stars"));
}

TEST_F(PromptsTest, TheReviewDialogPutOffCompletesToo) {
    auto info = Request();
    ASSERT_TRUE(info);
    std::optional<ReviewErrorCode> done;
    prompts.LaunchReviewFlow(*info, [&](ReviewErrorCode c) { done = c; });
    game.PressKey(Engine::KeyCode::Escape);
    game.Frames(2);
    EXPECT_FALSE(prompts.screen());
    // The code is the same NoError as after a rating; only the log line below shows that the
    // player closed the dialog.
    EXPECT_EQ(done, ReviewErrorCode::NoError) << "a store does not tell whether the player rated";
    EXPECT_TRUE(game.log.Contains("[Review] Closed without a rating"));
}

TEST(ReviewFailures, EachStepCanFailWithItsCode) {
    struct Case {
        const char* sw;
        ReviewErrorCode request, launch;
    };
    // A failed request yields no information to launch with, so the first case ends at the
    // continue and its launch code is not looked at. The second case passes the request and fails
    // in the launch.
    for (Case c : {Case{"fail-request", ReviewErrorCode::NetworkError, ReviewErrorCode::NoError},
                   Case{"fail-launch", ReviewErrorCode::NoError, ReviewErrorCode::InternalError}}) {
        EmbeddedStorePrompts::Options options;
        ASSERT_TRUE(EmbeddedStorePrompts::ApplyReviewSwitch(c.sw, options));
        // TEST_F can only default-construct its fixture, so options are passed by building one by
        // hand. TestBody is pure virtual in gtest and needs an empty body for that. Each pass gets
        // its own world, log and store.
        struct Fixture : PromptsTest {
            using PromptsTest::PromptsTest;
            void TestBody() override {}
        } f(options);
        auto info = f.Request(c.request);
        if (!info) continue;
        std::optional<ReviewErrorCode> done;
        f.prompts.LaunchReviewFlow(*info, [&](ReviewErrorCode code) { done = code; });
        EXPECT_FALSE(f.prompts.screen()) << c.sw;
        f.game.Frames(2);
        EXPECT_EQ(done, c.launch) << c.sw;
        EXPECT_TRUE(f.game.log.Contains("[Review] The review flow did not open (InternalError)")) << c.sw;
    }
    EmbeddedStorePrompts::Options options;
    // Switch names are matched whole: "fail" begins both review switches and is still refused,
    // though the update switch accepts that word.
    EXPECT_FALSE(EmbeddedStorePrompts::ApplyReviewSwitch("fail", options));
}

TEST_F(PromptsTest, AReviewInformationTheStoreDidNotIssueIsRefused) {
    std::optional<ReviewErrorCode> done;
    // This information did not come from a request. The refusal arrives through the completion
    // callback like any other result, and no screen opens.
    prompts.LaunchReviewFlow({"made-up"}, [&](ReviewErrorCode c) { done = c; });
    game.Frames(2);
    EXPECT_EQ(done, ReviewErrorCode::InvalidRequest);
    EXPECT_FALSE(prompts.screen());
}

struct UpdateTest : PromptsTest {
    // Static because it runs while the base class is still waiting for its options, before any
    // member exists.
    static EmbeddedStorePrompts::Options Available() {
        EmbeddedStorePrompts::Options o;
        EmbeddedStorePrompts::ApplyUpdateSwitch("available", o);
        return o;
    }
    UpdateTest() : PromptsTest(Available()) {}
    Platform::UpdateInfo Check() {
        Platform::UpdateInfo info;
        prompts.CheckForUpdate([&](const Platform::UpdateInfo& i) { info = i; });
        game.Frames(2);
        return info;
    }
    std::vector<Platform::InstallState> states;
};

TEST_F(UpdateTest, AnAcceptedUpdateDownloadsWhileTheGamePlaysThenInstalls) {
    Platform::UpdateInfo info = Check();
    ASSERT_EQ(info.availability, Platform::UpdateAvailability::Available);
    EXPECT_EQ(info.availableVersionCode, 2);
    // The listener stays attached after the download: the install states that follow
    // CompleteUpdate arrive through it too.
    prompts.StartUpdate(info, [&](const Platform::InstallState& s) { states.push_back(s); });
    ASSERT_TRUE(prompts.screen());
    EXPECT_EQ(Text("UpdateScreen/Canvas/Card/Face/Title"), "Update available");
    game.Tap(prompts.screen()->button(1));
    EXPECT_FALSE(prompts.screen()) << "the download goes on behind the game";
    // Long enough to be in the middle of the download, which the check then reports as InProgress;
    // the two seconds after it bring the end.
    game.Seconds(1.5);
    EXPECT_EQ(Check().availability, Platform::UpdateAvailability::InProgress);
    game.Seconds(2);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states.front().status, InstallStatus::Pending);
    EXPECT_EQ(states.back().status, InstallStatus::Downloaded);
    int64_t last = -1;
    // Skips the first state (Pending) and the last (Downloaded). With the minimum of four states
    // it visits 1 and 2. Starting from -1 lets a first report of 0 bytes count as progress.
    for (size_t i = 1; i + 1 < states.size(); ++i) {
        EXPECT_EQ(states[i].status, InstallStatus::Downloading);
        EXPECT_GT(states[i].bytesDownloaded, last);
        last = states[i].bytesDownloaded;
    }
    EXPECT_EQ(last, states.back().totalBytesToDownload);
    // Emptied so that the two states expected next can only come from the installation.
    states.clear();
    prompts.CompleteUpdate();
    game.Frames(2);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].status, InstallStatus::Installing);
    EXPECT_EQ(states[1].status, InstallStatus::Installed);
    EXPECT_EQ(Check().availability, Platform::UpdateAvailability::NotAvailable);
}

TEST_F(UpdateTest, AnUpdatePutOffIsCanceled) {
    prompts.StartUpdate(Check(), [&](const Platform::InstallState& s) { states.push_back(s); });
    game.Tap(prompts.screen()->button(0));
    // Longer than the accepted download needs in the test above, so one that started despite the
    // refusal would have added states.
    game.Seconds(4);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].status, InstallStatus::Canceled);
    EXPECT_EQ(Check().availability, Platform::UpdateAvailability::Available);
}

TEST_F(PromptsTest, NoUpdateOrAFailedCheckIsSaid) {
    Platform::UpdateInfo info;
    prompts.CheckForUpdate([&](const Platform::UpdateInfo& i) { info = i; });
    game.Frames(2);
    EXPECT_EQ(info.availability, Platform::UpdateAvailability::NotAvailable);
    EmbeddedStorePrompts::Options options;
    ASSERT_TRUE(EmbeddedStorePrompts::ApplyUpdateSwitch("fail", options));
    struct Fixture : PromptsTest {
        using PromptsTest::PromptsTest;
        void TestBody() override {}
    } failing(options);
    // Writes into the same variable as the first check, so Unknown can only be this store's
    // answer, replacing NotAvailable.
    failing.prompts.CheckForUpdate([&](const Platform::UpdateInfo& i) { info = i; });
    failing.game.Frames(2);
    EXPECT_EQ(info.availability, Platform::UpdateAvailability::Unknown);
    EXPECT_FALSE(info.error.empty());
}

TEST_F(UpdateTest, TheStorePageOffersTheUpdateAndGoesBack) {
    prompts.OpenStorePage();
    ASSERT_TRUE(prompts.screen());
    EXPECT_EQ(Text("StorePageScreen/Canvas/Card/Face/Title"), "Velorin");
    EXPECT_EQ(Text("StorePageScreen/Canvas/Card/Face/Update/Caption"), "Update");
    game.Tap(prompts.screen()->button(0));
    EXPECT_FALSE(prompts.screen());
    EXPECT_TRUE(game.log.Contains("[Store] The store page of \"Velorin\" opens"));
}

}  // namespace

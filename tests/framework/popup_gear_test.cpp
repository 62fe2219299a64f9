/*
 * Drives popups through their life: taken from a pool, a popup slides and fades in, rests, then
 * slides out to a side and goes back to the pool. The fixture builds popups from templates, steps
 * frames by hand, and gathers the Presented and Closed events into shared records that the tests
 * compare. The stage runs from Presenting through Presented to Unpresenting and None, though
 * closing early skips Presented. The game clock stands still throughout, so whatever moves here
 * moves on real time.
 */
#include "framework/popup_gear.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "ui_world.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Framework::Button;
using Framework::PopupGear;
using Result = PopupGear::Result;
using Side = PopupGear::Side;
using Stage = PopupGear::Stage;

Button* AddButton(RectTransform& rt) {
    auto* button = rt.gameObject().AddComponent<Button>();
    return button;
}

// A popup: a dimmed full-screen backdrop that closes it, and a 200 x 100 form with the buttons Agree,
// Disagree and Neutral (which answers None).
void BuildPopup(Engine::GameObject& root, Vector2 formPivot, bool jellify) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->Stretch();
    auto* gear = root.AddComponent<PopupGear>();
    gear->present.jellify = jellify;

    // The gear is not handed its form or backdrop here, yet the tests read both from it, so it has
    // to find them in the hierarchy itself. Tap also looks buttons up by path, such as Form/Agree,
    // so child names matter.
    RectTransform* behind = Engine::Ui::CreateStretched("Behind", rt);
    Engine::Ui::AddImage(*behind, nullptr, Engine::Color::Black());
    auto* behindGroup = behind->gameObject().AddComponent<Engine::CanvasGroup>();
    // This is the resting alpha that the fade scales: a quarter of the way in, the backdrop shows
    // 0.6 x 0.25 = 0.15. Raycast blocking starts off so that a test can see presenting switch it
    // on.
    behindGroup->alpha = 0.6f;
    behindGroup->blocksRaycasts = false;
    gear->buttons.push_back({"Behind", AddButton(*behind), Result::Close});

    RectTransform* form = Engine::Ui::CreateRect("Form", rt, {0.5f, 0.5f}, {0, 0}, {200, 100}, formPivot);
    Engine::Ui::AddImage(*form, nullptr);
    form->gameObject().AddComponent<Engine::CanvasGroup>();
    // The form's own button stays out of gear->buttons because it gives no answer; the tests use
    // it for the jelly and the pressed state.
    AddButton(*form);
    const std::pair<const char*, Result> answers[] = {
        {"Agree", Result::Agree}, {"Disagree", Result::Disagree}, {"Neutral", Result::None}};
    // The centres fall at -60, 0 and 60, so the 50-wide buttons leave gaps of 10 and stay within
    // the form's 100 units to either side.
    float x = -60;
    for (auto [name, answer] : answers) {
        RectTransform* b = Engine::Ui::CreateRect(name, form, {0.5f, 0.5f}, {x, 0}, {50, 30});
        Engine::Ui::AddImage(*b, nullptr);
        gear->buttons.push_back({name, AddButton(*b), answer});
        x += 60;
    }
}

// An 800 x 600 canvas shown on the 400 x 300 screen, with a pool of popups; the game is paused.
class PopupGearTest : public ::testing::Test {
protected:
    PopupGearTest() {
        auto* scaler = ui.canvas->gameObject().AddComponent<Engine::CanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // Both ratios are one half (400 / 800 and 300 / 600), so one canvas unit covers half a
        // screen pixel.
        scaler->referenceResolution = {800, 600};
        RectTransform* popups = Engine::Ui::CreateStretched("Popups", ui.canvas);
        // The pool is added and configured while inactive, so that its configs are in place when
        // it wakes.
        popups->gameObject().SetActive(false);
        pool = popups->gameObject().AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"Dialog", &dialog, 2, false, "Self", false});
        pool->objectsConfigs.push_back({"Jelly", &jelly, 1, false, "Self", false});
        pool->objectsConfigs.push_back({"Corner", &corner, 1, false, "Self", false});
        popups->gameObject().SetActive(true);
        ui.world.time().timeScale = 0;
        ui.Frames();
    }

    // Each call subscribes two more listeners to the popup it gets. Tests that take a popup again
    // and count its events call pool->Get directly, or a surviving listener would be joined by a
    // second one and the event counted twice.
    PopupGear* Get(const char* family = "Dialog") {
        PopupGear* gear = pool->Get<PopupGear>(family);
        gear->Presented.Subscribe([this](PopupGear*, Result) { ++presented; });
        gear->Closed.Subscribe([this](PopupGear*, Result r) { closed.push_back(r); });
        return gear;
    }
    // Frames of 1/8 s (slides last 1 s) until the gear reaches the stage, at most 40.
    void RunUntil(PopupGear* gear, Stage stage) {
        // The stage is checked before each step, so no time passes if it is already reached. After
        // 40 frames the loop gives up silently, and the caller's next check has to catch that.
        for (int i = 0; i < 40 && gear->CurrentStage != stage; ++i) Step();
    }
    // An eighth of a second is exact in binary, so the frame times add up without rounding and
    // positions can be compared for equality.
    void Step(int frames = 1) { ui.Frames(frames, 0.125); }
    void Tap(const char* path, PopupGear* gear) {
        // Lay the canvas out for the screen, as drawing does, so the button's screen point is current.
        const Engine::Screen& screen = ui.world.screen();
        ui.canvas->GetComponent<Engine::Canvas>()->Refresh({screen.width, screen.height});
        RectTransform* rt = gear->transform().Find(path)->gameObject().GetComponent<RectTransform>();
        ui.script.Tap(0, Engine::ScreenPointOf(*rt));
        // Three frames take 0.375 s, less than the 1 s slide, so a popup closed by the tap is
        // still leaving when this returns.
        Step(3);
    }
    Vector2 FormPosition(PopupGear* gear) const { return gear->formRt->anchoredPosition(); }
    float FormAlpha(PopupGear* gear) const { return gear->form->alpha; }
    float BehindAlpha(PopupGear* gear) const { return gear->behindCg->alpha; }

    Testing::UiWorld ui;
    Engine::Template dialog{"Dialog", true, [](Engine::GameObject& go) { BuildPopup(go, {0.5f, 0.5f}, false); }};
    Engine::Template jelly{"Jelly", true, [](Engine::GameObject& go) { BuildPopup(go, {0.5f, 0.5f}, true); }};
    Engine::Template corner{"Corner", true, [](Engine::GameObject& go) { BuildPopup(go, {0, 1}, false); }};
    Framework::Pool* pool = nullptr;
    int presented = 0;
    std::vector<Result> closed;
};

// The distance is half the canvas plus the form's pivot fraction of its size. The centred form
// goes up to 300 + 0.5 x 100 = 350 and right to 400 + 0.5 x 200 = 500; with the pivot at the top,
// up becomes 300 + 100 = 400.
TEST_F(PopupGearTest, OffScreenPositionsComeFromTheReferenceHeightTheScreenAndTheFormsPivot) {
    struct Case {
        const char* family;
        Side side;
        Vector2 position;
    };
    // H = 600; the canvas is 4:3, so half its width is 400; the form is 200 x 100.
    const Case cases[] = {
        {"Dialog", Side::None, {0, 0}},     {"Dialog", Side::Up, {0, 350}},    {"Dialog", Side::Down, {0, -350}},
        {"Dialog", Side::Left, {-500, 0}},  {"Dialog", Side::Right, {500, 0}}, {"Corner", Side::Up, {0, 400}},
        {"Corner", Side::Down, {0, -400}},  {"Corner", Side::Left, {-400, 0}}, {"Corner", Side::Right, {400, 0}},
    };
    for (const Case& c : cases) {
        // Taken without listeners, since no events are counted, and returned at the end of the
        // round so that the next row can reuse it.
        PopupGear* gear = pool->Get<PopupGear>(c.family);
        EXPECT_EQ(gear->BehindScreenPosition(c.side), c.position) << c.family << " side " << static_cast<int>(c.side);
        pool->Return(gear);
    }
}

// Follows one slide in and one out, frame by frame. Position and backdrop alpha change evenly over
// the whole slide, while the form's alpha changes only in the first half on the way in and the
// second half on the way out.
TEST_F(PopupGearTest, PresentingFadesTheFormInByTheCurveAndUnpresentingFadesItOutOnRealTime) {
    PopupGear* gear = Get();
    EXPECT_EQ(gear->CurrentStage, Stage::Presenting);
    EXPECT_TRUE(gear->behindCg->blocksRaycasts);
    EXPECT_EQ(FormPosition(gear), (Vector2{0, 350}));
    EXPECT_FLOAT_EQ(FormAlpha(gear), 0);
    Step(2);  // a quarter of the slide, half of the alpha window
    // After 0.25 s, three quarters of the way remains: 350 x 0.75 = 262.5. The form's alpha is
    // 0.25 / 0.5 = 0.5.
    EXPECT_EQ(FormPosition(gear), (Vector2{0, 262.5f}));
    EXPECT_FLOAT_EQ(FormAlpha(gear), 0.5f);
    EXPECT_FLOAT_EQ(BehindAlpha(gear), 0.15f);
    Step(2);
    EXPECT_FLOAT_EQ(FormAlpha(gear), 1) << "opaque halfway through";
    Step(4);
    EXPECT_EQ(FormPosition(gear), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(BehindAlpha(gear), 0.6f);
    EXPECT_EQ(presented, 0);
    // The slide is complete after eight frames, but the stage changes and Presented fires one
    // frame later.
    Step();
    EXPECT_EQ(gear->CurrentStage, Stage::Presented);
    EXPECT_EQ(presented, 1);

    gear->Close(true);
    EXPECT_FALSE(gear->behindCg->blocksRaycasts);
    EXPECT_EQ(gear->CurrentStage, Stage::Unpresenting);
    Step(4);
    EXPECT_FLOAT_EQ(FormAlpha(gear), 1) << "no fading before halfway";
    EXPECT_EQ(FormPosition(gear), (Vector2{0, -175}));
    // At 0.75 s a quarter of the slide is left, so the form's alpha is 0.25 / 0.5 = 0.5 and the
    // backdrop's 0.6 x 0.25 = 0.15.
    Step(2);
    EXPECT_FLOAT_EQ(FormAlpha(gear), 0.5f);
    EXPECT_FLOAT_EQ(BehindAlpha(gear), 0.15f);
    Step(2);
    EXPECT_FLOAT_EQ(FormAlpha(gear), 0);
    EXPECT_TRUE(gear->gameObject().activeSelf());
    Step();
    EXPECT_EQ(gear->CurrentStage, Stage::None);
    EXPECT_FALSE(gear->gameObject().activeSelf()) << "given back to the pool";
    // Closed fired once with None because the popup was closed from code, with no button having
    // set a result.
    EXPECT_EQ(closed, (std::vector<Result>{Result::None}));
}

TEST_F(PopupGearTest, TheJellyAfterTheSlideSwingsAgainstTheSideItCameFrom) {
    for (auto [from, dir] : {std::pair{Side::Up, -1.0f}, {Side::Right, -1.0f}, {Side::Down, 1.0f}, {Side::Left, 1.0f}}) {
        PopupGear* gear = Get("Jelly");
        gear->SetFrom(from);
        // Eight frames finish the slide and the ninth starts the jelly.
        Step(9);
        ASSERT_TRUE(gear->formButton->CurrentJellyTask().has_value());
        EXPECT_EQ(gear->formButton->CurrentJellyTask()->dir, dir) << "from " << static_cast<int>(from);
        EXPECT_EQ(gear->CurrentStage, Stage::Presenting) << "until the jelly ends";
        RunUntil(gear, Stage::Presented);
        EXPECT_FALSE(gear->formButton->CurrentJellyTask().has_value());
        pool->Return(gear);
    }
    // One event per round also shows that listeners do not pile up on a popup that is returned and
    // taken again; otherwise the total would exceed 4.
    EXPECT_EQ(presented, 4);
}

// Presented waits for the jelly to end, so a press that removes the jelly must not leave the popup
// stuck in Presenting.
TEST_F(PopupGearTest, AJellyCutShortByAPressStillEndsThePresentation) {
    PopupGear* gear = Get("Jelly");
    Step(10);
    ASSERT_TRUE(gear->formButton->CurrentJellyTask().has_value());
    gear->formButton->SetState("Pressed");
    Step();
    EXPECT_EQ(gear->CurrentStage, Stage::Presented);
    EXPECT_EQ(presented, 1);
}

TEST_F(PopupGearTest, TheAgreeMechanicSendsTheFormOnOrBack) {
    struct Case {
        Side from;
        Result result;
        Side configuredTo;
        Side leavesTo;
    };
    // In every row but the fourth the configured side differs from the expected one, so Close has
    // to override it. In the fourth, the configured Up is also the side opposite Down.
    const Case cases[] = {
        {Side::Left, Result::Disagree, Side::Down, Side::Left},  // back the way it came
        {Side::Left, Result::Agree, Side::Down, Side::Right},    // on through the screen
        {Side::Up, Result::Agree, Side::Left, Side::Down},
        {Side::Down, Result::Agree, Side::Up, Side::Up},         // keeps its configured side
        {Side::Right, Result::Close, Side::Down, Side::Right},
    };
    for (const Case& c : cases) {
        PopupGear* gear = Get();
        // Popups are reused between rows, so the sides and the result are set afresh each time.
        gear->agreeMechanic = true;
        gear->SetFrom(c.from);
        gear->SetTo(c.configuredTo);
        RunUntil(gear, Stage::Presented);
        gear->SetResult(c.result);
        gear->Close(true);
        EXPECT_EQ(gear->unpresent.to, c.leavesTo) << "from " << static_cast<int>(c.from);
        RunUntil(gear, Stage::None);
        EXPECT_EQ(FormPosition(gear), gear->BehindScreenPosition(c.leavesTo));
    }
}

TEST_F(PopupGearTest, AnswerButtonsSetTheResultAndOnlyAnAnswerCloses) {
    PopupGear* gear = Get();
    RunUntil(gear, Stage::Presented);
    // An answer is set first, so that reading None after the tap proves it was cleared rather than
    // never set.
    gear->SetResult(Result::Agree);
    Tap("Form/Neutral", gear);
    EXPECT_EQ(gear->GetResult(), Result::None) << "the neutral button clears the answer";
    EXPECT_EQ(gear->CurrentStage, Stage::Presented);
    Tap("Form/Disagree", gear);
    EXPECT_EQ(gear->CurrentStage, Stage::Unpresenting);
    EXPECT_EQ(closed, (std::vector<Result>{Result::Disagree}));
    Result unpresented = Result::None;
    // Subscribed while the popup is already leaving; Unpresented fires only at the end of the
    // slide, so it still reports the result that stood then.
    gear->Unpresented.Subscribe([&](PopupGear*, Result r) { unpresented = r; });
    Tap("Form/Agree", gear);
    RunUntil(gear, Stage::None);
    EXPECT_EQ(unpresented, Result::Disagree) << "a tap on the way out changes nothing";

    gear = Get();
    RunUntil(gear, Stage::Presented);
    EXPECT_EQ(gear->GetResult(), Result::Disagree) << "the answer stays until something sets it";
    Tap("Form/Agree", gear);
    EXPECT_EQ(closed.back(), Result::Agree);
}

TEST_F(PopupGearTest, PressingTheBackdropPressesTheFormAndClosesThePopup) {
    PopupGear* gear = Get();
    RunUntil(gear, Stage::Presented);
    // The form covers 150 to 250 by 125 to 175 in screen pixels, so a press at (20, 20) reaches
    // only the backdrop.
    ui.script.Press(0, {20, 20});
    Step();
    EXPECT_EQ(gear->formButton->StateName(), "Pressed");
    ui.script.Release(0, {20, 20});
    Step();
    EXPECT_EQ(gear->formButton->StateName(), "Normal");
    EXPECT_EQ(closed, (std::vector<Result>{Result::Close}));
}

// The popup taken last lies on top and receives the key. Each escape takes 0.25 s, so the second
// one comes well before the upper popup's 1 s slide is over.
TEST_F(PopupGearTest, TheBackKeyClosesOnlyTheTopmostPopupAndNotWhileItLeaves) {
    PopupGear* lower = Get();
    PopupGear* upper = Get();
    RunUntil(upper, Stage::Presented);
    ASSERT_EQ(lower->CurrentStage, Stage::Presented);
    auto escape = [&] {
        ui.script.Key(Engine::KeyCode::Escape, true);
        ui.script.Key(Engine::KeyCode::Escape, false, 1);
        Step(2);
    };
    escape();
    EXPECT_EQ(upper->CurrentStage, Stage::Unpresenting);
    EXPECT_EQ(lower->CurrentStage, Stage::Presented);
    escape();
    EXPECT_EQ(lower->CurrentStage, Stage::Presented) << "the leaving popup is still on top";
    EXPECT_EQ(closed.size(), 1u);
    RunUntil(upper, Stage::None);
    escape();
    EXPECT_EQ(lower->CurrentStage, Stage::Unpresenting) << "a free popup after it is no longer in the way";
}

TEST_F(PopupGearTest, CloseDuringPresentingLeavesFromRestOnceAndKeepsSubscribersOnlyWhenAsked) {
    PopupGear* gear = Get();
    Step(2);
    gear->Close(false);
    // The ignored call has no effect at all: its true does not drop the subscriber that
    // Close(false) kept, as the next use shows.
    gear->Close(true);
    EXPECT_EQ(closed.size(), 1u) << "a popup on its way out does not close again";
    EXPECT_EQ(FormPosition(gear), (Vector2{0, 0})) << "the way out starts from the resting place";
    RunUntil(gear, Stage::None);

    gear = pool->Get<PopupGear>("Dialog");  // the same instance, first free in family order
    RunUntil(gear, Stage::Presented);
    // Closed fires before the subscribers are dropped, so this close is still counted and only the
    // following one is not.
    gear->Close(true);
    RunUntil(gear, Stage::None);
    EXPECT_EQ(closed.size(), 2u) << "Close(false) kept the subscriber for this use";
    gear = pool->Get<PopupGear>("Dialog");
    RunUntil(gear, Stage::Presented);
    gear->Close(true);
    RunUntil(gear, Stage::None);
    EXPECT_EQ(closed.size(), 2u) << "Close(true) dropped it";
}

// With no pool to hand the popup out, the test calls OnGet itself to start the presentation. The
// form has neither a button nor a canvas group, so the gear must cope without them.
TEST_F(PopupGearTest, APopupOutsideAPoolAndWithoutABackdropStaysWhenItHasLeft) {
    RectTransform* rt = Engine::Ui::CreateStretched("Loose", ui.canvas);
    rt->gameObject().SetActive(false);
    auto* gear = rt->gameObject().AddComponent<PopupGear>();
    gear->present.jellify = false;
    Engine::Ui::CreateRect("Form", rt, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rt->gameObject().SetActive(true);
    gear->OnGet();
    RunUntil(gear, Stage::Presented);
    EXPECT_FLOAT_EQ(gear->behindAlpha, 0);
    gear->Close(true);
    RunUntil(gear, Stage::None);
    EXPECT_TRUE(gear->gameObject().activeSelf());
    EXPECT_EQ(FormPosition(gear), (Vector2{0, -350}));
}

}  // namespace

/*
 * Checks how a Button turns pointer input into states, scale animation, wobbles, clicks and
 * repeated clicks, and how its state list is completed and chosen from. The ButtonTest cases share
 * one button and step the world in small frames, comparing values with the timing formulas at
 * known moments. The ButtonStatesTest cases set up their own button, often changing its states
 * before the object is activated, because waking is what first shows a state. Two scales are told
 * apart throughout: LiveScale follows the state's scale task, while the transform also carries the
 * wobble.
 */
#include "framework/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_event_data.h"
#include "ui_world.h"

using Framework::Button;

namespace {

// A default 100 x 60 button centred at (200, 150), with the game paused: everything below runs on real time.
struct ButtonTest : ::testing::Test {
    ButtonTest() {
        rt = ui.Box("Button", {200, 150}, {100, 60});
        button = rt->gameObject().AddComponent<Button>();
        // Keeps the real time of each click so that the gaps between repeats can be measured;
        // scaled time stands still here and would show none.
        button->Clicked.Subscribe([this](Button*) { clicks.push_back(ui.world.time().unscaledTime); });
        button->Pressed.Subscribe([this](Button*) { ++presses; });
        rt->gameObject().SetActive(true);
        ui.world.time().timeScale = 0;
    }
    // What is drawn, wobble included. During a jelly this moves around 1 while LiveScale stays at
    // 1.
    float ShownScale() const { return rt->transform().localScale().x; }

    Testing::UiWorld ui;
    Engine::RectTransform* rt = nullptr;
    Button* button = nullptr;
    std::vector<double> clicks;
    int presses = 0;
};

TEST_F(ButtonTest, PressShrinksOnRealTimeAndReleaseReturnsThenWobbles) {
    ui.script.Press(0, {200, 150});
    ui.Seconds(0.05);  // the press lands in the first frame; the scale task has run 0.04 s
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->StateName(), "Pressed");
    // Halfway through the 0.08 s shrink: 1 - 0.14 * 0.5 = 0.93.
    EXPECT_NEAR(button->LiveScale(), 1 - 0.14f * 0.04f / 0.08f, 1e-3);
    ui.Seconds(0.05);
    EXPECT_NEAR(button->LiveScale(), 0.86f, 1e-4);
    // The wait matters: a jelly still running from the press would be mistaken for the one the
    // release starts.
    ui.Seconds(0.6);  // the press jelly has ended

    ui.script.Release(0, {200, 150});
    ui.Seconds(0.05);
    EXPECT_EQ(button->StateName(), "Normal");
    // Growing back takes 0.09 s, so after 0.04 s the scale is about 0.86 + 0.062 = 0.922.
    EXPECT_NEAR(button->LiveScale(), 0.86f + 0.14f * 0.04f / 0.09f, 1e-3);
    ui.Seconds(0.07);  // 0.09 s of scale, then the jelly begins
    ASSERT_TRUE(button->CurrentJellyTask().has_value());
    const Button::JellyTask& jelly = *button->CurrentJellyTask();
    EXPECT_EQ(jelly.type, Button::Jelly::Type::Scale);
    EXPECT_FLOAT_EQ(jelly.amplitude, 0.04f);
    EXPECT_EQ(jelly.n, 3);
    EXPECT_FLOAT_EQ(jelly.time, 0.4f);
    EXPECT_EQ(jelly.dir, 1.0f) << "the button grew back";
    EXPECT_FLOAT_EQ(button->LiveScale(), 1);

    // Subscribed after the press jelly is over, so the count covers the release jelly alone. The
    // event comes when a jelly ends, which is what the loop below waits for.
    int jellified = 0;
    button->Jellified.Subscribe([&](Button*) { ++jellified; });
    double start = ui.world.time().unscaledTime;
    std::vector<float> shown;
    // The limit of one second makes a jelly that does not end fail the test instead of hanging it.
    while (jellified == 0 && ui.world.time().unscaledTime - start < 1) {
        ui.Frames(1, 0.01);
        shown.push_back(ShownScale());
    }
    EXPECT_EQ(jellified, 1);
    // By now 0.12 s have passed since the release and the scale took 0.09 s of them, so the jelly
    // began a little before start; the tolerance covers that.
    EXPECT_NEAR(ui.world.time().unscaledTime - start, 0.4, 0.025);
    // Three half-waves of a fading swing: above, below, above 1, never beyond the amplitude.
    float high = *std::max_element(shown.begin(), shown.end());
    // With amplitude 0.04 the first crest is near u = 1/6, about 1 + 0.83 * 0.04 = 1.033, and the
    // trough at u = 1/2 is 1 - 0.5 * 0.04 = 0.98. The bounds below leave room for frames that miss
    // the exact peaks.
    float low = *std::min_element(shown.begin(), shown.end());
    EXPECT_GT(high, 1.015f);
    EXPECT_LT(high, 1.04f);
    EXPECT_LT(low, 0.99f);
    EXPECT_NEAR(shown.back(), 1, 1e-3);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, TheJellyFollowsTheFormulaOfItsState) {
    button->Jellify(-1);
    ui.Seconds(0.21);  // u = 0.2 / 0.4: (1 - u) * amplitude * sin(u * n * pi), signed by dir
    float u = 0.5f;
    // sin(1.5 * pi) is -1, so with dir -1 the two signs cancel and the result is 1 + 0.5 * 0.04 =
    // 1.02, above the resting scale.
    float expected = 1 - (1 - u) * 0.04f * std::sin(u * 3 * Engine::kPi);
    EXPECT_NEAR(ShownScale(), expected, 2e-3);
}

TEST_F(ButtonTest, ReleasingOutsideGivesNoClickAndSlidingBackInGivesOne) {
    ui.script.Press(0, {200, 150});
    // The button spans x 150 to 250, so 320 is well outside and 210, used further down, is inside
    // again.
    ui.script.Move(0, {320, 150}, 3);
    ui.script.Release(0, {320, 150}, 6);
    ui.Frames(10);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->StateName(), "Normal");

    ui.script.Press(0, {200, 150});
    ui.script.Move(0, {320, 150}, 3);
    ui.Frames(5);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->StateName(), "Normal") << "a finger that slid off shows the resting state";
    ui.script.Move(0, {210, 150});
    ui.script.Release(0, {210, 150}, 3);
    ui.Frames(2);
    // The finger is back but not yet lifted: returning while still held restores the pressed look
    // without a new press.
    EXPECT_EQ(button->StateName(), "Pressed");
    ui.Frames(4);
    EXPECT_EQ(clicks.size(), 1u);
    // One for each time the finger went down; sliding back in added none.
    EXPECT_EQ(presses, 2);
}

TEST_F(ButtonTest, AShrunkButtonKeepsItsCreationHitArea) {
    ui.script.Press(0, {200, 150});
    ui.Seconds(0.2);
    // Asserted first, because the 46 px probe proves nothing unless the button has really shrunk.
    ASSERT_NEAR(ShownScale(), 0.86f, 0.01f);
    // 46 px from the centre: outside the shrunk 43 px half-width, inside the creation-time 50 px.
    ui.script.Move(0, {246, 150});
    ui.Frames(3);
    EXPECT_TRUE(button->IsHovered());
    // 54 px from the centre is beyond the 50 px half-width of the creation-time area too, so the
    // hover ends.
    ui.script.Move(0, {254, 150});
    ui.Frames(3);
    EXPECT_FALSE(button->IsHovered());
}

TEST_F(ButtonTest, HoldingRepeatsAfterTheDelayAndSlidingOffRestartsIt) {
    button->freqClick.enabled = true;
    ui.script.Press(0, {200, 150});
    ui.Frames(1, 0.01);
    double pressed = ui.world.time().unscaledTime;
    ui.Seconds(1.0);
    // The first repeat comes 0.8 s after the press and the next ones every 0.07 s, so 0.80, 0.87
    // and 0.94 all fall within the second.
    ASSERT_GE(clicks.size(), 3u);
    EXPECT_NEAR(clicks[0] - pressed, 0.8, 0.015);
    for (size_t i = 1; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i] - clicks[i - 1], 0.07, 0.015);
    // The extra one is the finger's own press, which has given no click yet as it has not been
    // released.
    EXPECT_EQ(presses, 1 + static_cast<int>(clicks.size())) << "each repeat fires a press and a click";
    EXPECT_TRUE(button->IsFreqClicking());

    ui.script.Move(0, {320, 150});
    ui.Seconds(0.5);
    // Counted half a second after the move, so a repeat fired just before the finger left is
    // already included.
    size_t before = clicks.size();
    ui.script.Move(0, {200, 150});
    ui.Frames(1, 0.01);
    double back = ui.world.time().unscaledTime;
    EXPECT_EQ(clicks.size(), before) << "nothing repeats while the finger is off";
    // Longer than the 0.8 s delay, so at least one new click must arrive, and the first of them
    // shows whether the delay began afresh.
    ui.Seconds(0.9);
    ASSERT_GT(clicks.size(), before);
    EXPECT_NEAR(clicks[before] - back, 0.8, 0.025) << "the whole delay again";

    ui.script.Release(0, {200, 150});
    ui.Frames(2, 0.01);
    // -1 means that no repeat is being timed.
    EXPECT_EQ(button->FreqClickTimer(), -1);
}

TEST_F(ButtonTest, AReleaseWhileDraggingIsNoClick) {
    // Calls the handlers directly instead of scripting input, so that the dragging flag can be set
    // between press and release.
    Engine::PointerEventData e;
    e.pointerId = 3;
    button->OnPointerDown(e);
    e.dragging = true;
    button->OnPointerUp(e);
    EXPECT_TRUE(clicks.empty());
    // The click is dropped but the release still counts: the button lets go of pointer 3 and can
    // take a new one.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->PointerId(), -1);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresPressesAndDisablingDoesNotWobble) {
    // Lets whatever waking started run out, so a jelly found after the change could only come from
    // SetInteractable.
    ui.Seconds(0.2);
    button->SetInteractable(false);
    EXPECT_EQ(button->StateName(), "Disabled");
    ui.Seconds(0.3);
    EXPECT_FALSE(button->CurrentJellyTask().has_value()) << "a change made by Interactable has no jelly";
    ui.script.Tap(0, {200, 150}, 2);
    ui.Frames(4);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->StateName(), "Disabled");
    button->SetInteractable(true);
    EXPECT_EQ(button->StateName(), "Normal");
}

TEST_F(ButtonTest, AnUnknownStateIsLoggedAndChangesNothing) {
    Engine::LogCapture log;
    int changes = 0;
    // Listens to the event that also reports alternate changes, so a count of zero rules out both
    // kinds of change.
    button->FullStateChanged.Subscribe([&](Button*, const std::string&, const std::string&, bool) { ++changes; });
    button->SetState("Hidden");
    EXPECT_TRUE(log.ContainsError("No such state : \"Hidden\""));
    EXPECT_EQ(button->StateName(), "Normal");
    EXPECT_EQ(changes, 0);
}

TEST(ButtonStatesTest, AlternatesAreShownWhenAltNamesThem) {
    struct Case {
        std::string alt;
        bool withVariant;
        std::string shown;
    };
    // The alternate is shown only when a state named after the base, an underscore and the alt
    // exists. An empty alt, an alt without such a state and a missing variant all fall back to the
    // plain state.
    for (const Case& c : {Case{"V", true, "Normal_V"}, Case{"", true, "Normal"}, Case{"W", true, "Normal"},
                          Case{"V", false, "Normal"}}) {
        Testing::UiWorld ui;
        Engine::RectTransform* rt = ui.Box("B", {100, 100}, {50, 50});
        auto* button = rt->gameObject().AddComponent<Button>();
        if (c.withVariant) {
            // A copy of the Normal state that differs in name and colour, so the image colour
            // alone tells which of the two is shown.
            Button::State v = button->states[0];
            v.name = "Normal_V";
            v.color = Engine::Color(1, 0, 0, 1);
            button->states.push_back(v);
        }
        // Set while the object is not yet active; waking then picks the variant.
        button->SetAlt(c.alt, false);
        rt->gameObject().SetActive(true);
        auto* image = rt->gameObject().GetComponent<Engine::Image>();
        bool red = image->color == Engine::Color(1, 0, 0, 1);
        EXPECT_EQ(red, c.shown == "Normal_V") << "alt \"" << c.alt << "\"";
        EXPECT_EQ(button->StateName(), "Normal") << "the name leaves the suffix out";
    }
}

TEST(ButtonStatesTest, SetAltRightNowSwapsWithoutAnimationOrStateChanged) {
    Testing::UiWorld ui;
    Engine::RectTransform* rt = ui.Box("B", {100, 100}, {50, 50});
    auto* button = rt->gameObject().AddComponent<Button>();
    Button::State v = button->states[0];
    v.name = "Normal_Gold";
    // Large and quick on purpose: if the swap did animate, 0.2 s would be enough to reach 1.5.
    v.scale = {Button::Scale::Type::Absolute, 1.5f, 0.1f};
    button->states.push_back(v);
    rt->gameObject().SetActive(true);
    ui.Seconds(0.2);
    std::vector<std::string> full, changed;
    button->FullStateChanged.Subscribe([&](Button*, const std::string& from, const std::string& to, bool alted) {
        // An exclamation mark records the alted flag. Both names are Normal because the suffix is
        // left out of them.
        full.push_back(from + ">" + to + (alted ? "!" : ""));
    });
    button->StateChanged.Subscribe(
        [&](Button*, const std::string&, const std::string& to, bool) { changed.push_back(to); });
    button->SetAlt("Gold", true);
    ui.Seconds(0.2);
    EXPECT_EQ(full, (std::vector<std::string>{"Normal>Normal!"}));
    EXPECT_TRUE(changed.empty());
    EXPECT_FLOAT_EQ(button->LiveScale(), 1) << "an alted change does not animate the scale";
    button->SetAlt("Gold", true);
    EXPECT_EQ(full.size(), 1u) << "the same alternate again changes nothing";
}

TEST(ButtonStatesTest, RequiredStatesAreInsertedInOrderWithTheirDefaults) {
    Button button;
    // No world is needed, since completing the list works on the states alone. The two entries are
    // renamed so that three required states are missing and one sits in the wrong place.
    button.states.resize(2);
    button.states[0].name = "Selected";
    button.states[1].name = "Extra";
    // A scale of type None counts as not set: the 3s are replaced by the default of 1.1 for
    // Selected.
    button.states[0].scale = {Button::Scale::Type::None, 3, 3};
    button.SetRequiredStates();
    std::vector<std::string> names;
    for (auto& s : button.states) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Normal", "Pressed", "Disabled", "Selected", "Extra"}));
    const Button::State* selected = button.GetState("Selected");
    EXPECT_EQ(selected->scale.type, Button::Scale::Type::Absolute);
    EXPECT_FLOAT_EQ(selected->scale.coef, 1.1f);
    EXPECT_FLOAT_EQ(button.GetState("Pressed")->childsColor.a, 0.5f);
    EXPECT_EQ(button.GetState("Disabled")->jelly.type, Button::Jelly::Type::None);
}

TEST(ButtonStatesTest, ChildGraphicsAreShadedByTheStateColour) {
    Testing::UiWorld ui;
    Engine::RectTransform* rt = ui.Box("B", {100, 100}, {50, 50});
    Engine::RectTransform* icon = Engine::Ui::CreateStretched("Icon", rt);
    auto* iconImage = Engine::Ui::AddImage(*icon, nullptr, Engine::Color(0.5f, 1, 1, 1));
    auto* button = rt->gameObject().AddComponent<Button>();
    button->shadeChilds = true;
    rt->gameObject().SetActive(true);
    button->SetState("Pressed");
    // The icon's own colour is multiplied by the state's childsColor: red stays 0.5 and alpha
    // becomes 1 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(iconImage->color.r, 0.5f);
    EXPECT_FLOAT_EQ(iconImage->color.a, 0.5f);
    button->SetState("Normal");
    // Alpha returns to 1 because the shade is worked out from the icon's original colour, not from
    // the value already halved.
    EXPECT_FLOAT_EQ(iconImage->color.a, 1);
}

TEST(ButtonStatesTest, AButtonDisabledBeforeItWakesShowsDisabled) {
    Testing::UiWorld ui;
    Engine::RectTransform* rt = ui.Box("B", {100, 100}, {50, 50});
    auto* button = rt->gameObject().AddComponent<Button>();
    button->states[2].color = Engine::Color(0.5f, 0.5f, 0.5f, 1);  // "Disabled"
    button->SetInteractable(false);
    rt->gameObject().SetActive(true);
    EXPECT_EQ(button->StateName(), "Disabled");
    EXPECT_EQ(rt->gameObject().GetComponent<Engine::Image>()->color, Engine::Color(0.5f, 0.5f, 0.5f, 1));
    // Going straight to Disabled is the single change; passing through Normal first would have
    // counted two.
    EXPECT_EQ(button->StateChanges(), 1) << "waking shows the first state";
}

}  // namespace

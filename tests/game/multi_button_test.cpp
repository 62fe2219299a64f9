/*
 * Puts scripted fingers on a MultiButton panel and compares the callbacks that follow, in order
 * and by frame. The fixture routes the enter and exit callbacks of both inner buttons, and the
 * panel's two "any" callbacks, into one log. Tests queue presses, moves and releases in ui.script,
 * and these take effect as frames run; Press and Unpress by name act at once, without a frame.
 */
#include "game/screens/multi_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/ui_world.h"
#include "framework/button.h"

using Velorin::MultiButton;

namespace {

// A 400 x 100 panel along the bottom of the screen with inner buttons "Left" (x 100) and "Right" (x 300).
struct MultiButtonTest : ::testing::Test {
    MultiButtonTest() {
        Engine::RectTransform* panel = ui.Box("Panel", {200, 50}, {400, 100});
        multi = panel->gameObject().AddComponent<MultiButton>();
        for (const char* name : {"Left", "Right"}) {
            // The panel's centre is at x 200, so offsets of -100 and 100 put the buttons at 100
            // and 300. With a width of 120, Left covers 40 to 160 and Right 240 to 360.
            Engine::RectTransform* rt =
                Engine::Ui::CreateRect(name, panel, {0.5f, 0.5f}, {name[0] == 'L' ? -100.0f : 100.0f, 0}, {120, 80});
            // Left out of raycasts, so a finger over an inner button does not hit that button's
            // own image.
            Engine::Ui::AddImage(*rt, nullptr)->raycastTarget = false;
            MultiButton::InnerButton inner;
            inner.rt = rt;
            inner.button = rt->gameObject().AddComponent<Framework::Button>();
            // The callbacks outlive the loop and build text with +, so each keeps its own
            // std::string. A star in the log marks a repeat.
            std::string n = name;
            inner.onEnter = [this, n](bool repeat, Engine::Vector2) { Note(n + (repeat ? " enter*" : " enter")); };
            inner.onExit = [this, n](bool repeat) { Note(n + (repeat ? " exit*" : " exit")); };
            inner.onOver = [this, n](Engine::Vector2) { ++overs[n]; };
            multi->innerButtons.push_back(inner);
        }
        multi->anyOnEnter = [this] { Note("any enter"); };
        multi->anyOnExit = [this] { Note("any exit"); };
        panel->gameObject().SetActive(true);
        // This frame leaves frameCount at 1, the stamp of whatever a test does first.
        ui.Frames();
    }
    void Note(const std::string& what) { log.push_back(std::to_string(ui.world.time().frameCount) + " " + what); }

    // Declared before the world: tearing the world down still calls the exit callbacks.
    std::vector<std::string> log;
    std::map<std::string, int> overs;
    Testing::UiWorld ui;
    MultiButton* multi = nullptr;
};

TEST_F(MultiButtonTest, TwoFingersEnterInTheSameFrameAndTheAnyCallbackRunsOnce) {
    ui.script.Press(1, {100, 50});
    ui.script.Press(2, {300, 50});
    ui.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"1 Left enter", "1 Right enter", "1 any enter"}));
    EXPECT_EQ(multi->innerButtons[0].button->StateName(), "Pressed");
    EXPECT_EQ(multi->innerButtons[1].button->StateName(), "Pressed");
    // Once for each of the three frames Left was held.
    EXPECT_EQ(overs["Left"], 3);
    log.clear();

    ui.script.Move(2, {100, 60});  // the second finger joins the first: Right is left
    ui.script.Release(1, {100, 50}, 2);
    ui.Frames(4);
    // The three frames above moved the count from 1 to 4. The any callback runs although Left is
    // still held: it tells that some button was left, not that all are free.
    EXPECT_EQ(log, (std::vector<std::string>{"4 Right exit", "4 any exit"})) << "Left stays held by finger 2";
    ui.script.Release(2, {100, 60});
    ui.Frames(2);
    ASSERT_GE(log.size(), 2u);
    // The log still holds the entries of frame 4, so only its tail is compared.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"8 Left exit", "8 any exit"}));
    EXPECT_EQ(multi->innerButtons[0].button->StateName(), "Normal");
}

TEST_F(MultiButtonTest, AHeldInnerButtonRepeatsOnItsOwnTimer) {
    multi->innerButtons[0].freqEnabled = true;
    ui.script.Press(1, {100, 50});
    // Takes in the press before the start time is read and before onEnter is replaced, so only the
    // wait for repeats is measured.
    ui.Frames(1, 0.01);
    double start = ui.world.time().unscaledTime;
    std::vector<double> repeats;
    multi->innerButtons[0].onEnter = [&](bool repeat, Engine::Vector2) {
        if (repeat) repeats.push_back(ui.world.time().unscaledTime);
    };
    ui.Seconds(1.0);
    // With a first wait of 0.8 s and then steps of 0.07 s, one second has room for repeats near
    // 0.80, 0.87 and 0.94.
    ASSERT_GE(repeats.size(), 3u);
    EXPECT_NEAR(repeats[0] - start, 0.8, 0.02);
    EXPECT_NEAR(repeats[1] - repeats[0], 0.07, 0.015);
    // The press's own jelly (a shrink, -1) ended long ago; the one running now comes from the repeats.
    ASSERT_TRUE(multi->innerButtons[0].button->CurrentJellyTask().has_value());
    EXPECT_EQ(multi->innerButtons[0].button->CurrentJellyTask()->dir, 1.0f);
}

TEST_F(MultiButtonTest, KeyboardPressAndUnpressByName) {
    multi->Press("Right");
    multi->Unpress("Right");
    // An unknown name enters no button, yet the any callback still runs, which gives the fifth
    // entry below.
    multi->Press("Nothing");
    EXPECT_EQ(log, (std::vector<std::string>{"1 Right enter", "1 any enter", "1 Right exit", "1 any exit",
                                             "1 any enter"}));
    EXPECT_EQ(multi->GetInnerButton("Left"), multi->innerButtons[0].rt);
    EXPECT_EQ(multi->GetInnerButton("Up"), nullptr);
    MultiButton::InnerButton bare;
    EXPECT_EQ(bare.Name(), "123");
}

TEST_F(MultiButtonTest, HidingThePanelLetsGoOfHeldButtons) {
    ui.script.Press(1, {300, 50});
    ui.Frames(2);
    log.clear();
    multi->gameObject().SetActive(false);
    // The exits come from within SetActive(false), as no frame runs after it; 3 is the count after
    // the two frames above.
    EXPECT_EQ(log, (std::vector<std::string>{"3 Right exit", "3 any exit"}));
}

}  // namespace

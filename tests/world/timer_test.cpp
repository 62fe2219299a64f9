/*
 * Runs the countdown in a small world and checks the number shown, the fill of the picture and the
 * bounce of the button. The fixture wires the three parts to the timer before switching it on.
 * Run() then steps frame by frame and notes changes in the text and the start of bounces, which
 * the tests compare with the expected order.
 */
#include "game/world/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"

namespace {

using Velorin::Timer;

struct TimerTest : ::testing::Test {
    TimerTest() {
        Engine::GameObject* go = world.CreateObject("Timer", nullptr, false);
        timer = go->AddComponent<Timer>();
        label = world.CreateObject("Label", &go->transform())->AddComponent<Engine::Label>();
        button = world.CreateObject("Button", &go->transform())->AddComponent<Framework::Button>();
        fill = world.CreateObject("Fill", &go->transform())->AddComponent<Engine::Image>();
        timer->timerLabel = label;
        timer->timerButton = button;
        timer->fillImage = fill;
        go->SetActive(true);
    }
    // Frames of 1/60 s for the seconds given: the numbers shown, in order, and how many bounces began.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number, as 1.45 × 60 may, does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            // Sampled before the step, so a bounce counts when a task appears during this frame.
            // One that started while another still ran would not be counted.
            bool wobbling = button->CurrentJellyTask().has_value();
            world.Step(1.0 / 60);
            if (!wobbling && button->CurrentJellyTask().has_value()) {
                ++bounces;
                bouncedAt.push_back(label->text);
            }
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        }
    }

    Engine::World world;
    Timer* timer = nullptr;
    Engine::Label* label = nullptr;
    Framework::Button* button = nullptr;
    Engine::Image* fill = nullptr;
    std::vector<std::string> shown, bouncedAt;
    int bounces = 0;
};

TEST_F(TimerTest, CountsDownThreeTwoOneBouncingAtEachChange) {
    timer->Init(3);
    Run(1.5);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f);
    // Stops at 2.95 s, just short of the end, where 0.05 of 3 s remains and the label still reads
    // 1.
    Run(1.45);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(bouncedAt, (std::vector<std::string>{"2", "1"})) << "no bounce for the first number";
    EXPECT_NEAR(fill->fillAmount, 0.05f / 3, 0.01f);
}

TEST_F(TimerTest, BeingEnabledAgainStartsOverWithoutABounce) {
    timer->Init(2);
    Run(1.5);
    ASSERT_EQ(label->text, "1");
    timer->gameObject().SetActive(false);
    timer->gameObject().SetActive(true);
    shown.clear();
    bouncedAt.clear();
    // With the count back at 2 s, half a second leaves 1.5, still shown as 2. Had it gone on from
    // the 0.5 s left before, the label would not show 2.
    Run(0.5);
    EXPECT_EQ(shown, std::vector<std::string>{"2"});
    EXPECT_TRUE(bouncedAt.empty());
}

}  // namespace

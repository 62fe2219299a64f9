// The sale's countdown and the bubbles that bring popups out one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/world.h"
#include "game/monetization/sale_popup.h"
#include "game/screens/bubble.h"

namespace {

// The time left is 86400 minus the seconds since midnight: 13:34:50 is 48890, which leaves 37510,
// or 10:25:10. Midnight itself gives a full day, not zero. Hours are not padded, minutes and
// seconds are.
TEST(SaleCountdown, CountsToLocalMidnight) {
    using Velorin::SalePopup;
    struct Case {
        int h, m, s;
        int64_t left;
        const char* text;
    } cases[] = {{0, 0, 0, 86400, "24:00:00"},
                 {13, 34, 50, 37510, "10:25:10"},
                 {23, 59, 59, 1, "0:00:01"},
                 {21, 59, 30, 7230, "2:00:30"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SalePopup::SecondsToMidnight(c.h, c.m, c.s), c.left);
        EXPECT_EQ(SalePopup::TimeLeftText(c.left), c.text);
    }
    // A countdown that has run over shows zero, not a negative time.
    EXPECT_EQ(SalePopup::TimeLeftText(-5), "0:00:00");
}

// Bubbles of 0.5 s, 0.5 s and 1 s, shown by a routine of a component.
class BubblesTest : public ::testing::Test {
protected:
    struct Owner : Engine::Component {};

    BubblesTest() : input(world) {
        input.AddSource(&script);
        world.AddSystem(&input);
        owner = world.CreateObject("Popup")->AddComponent<Owner>();
        for (auto [name, delay] : {std::pair{"A", 0.5f}, {"B", 0.5f}, {"C", 1.0f}})
            bubbles.push_back({name, delay, world.CreateObject(name, &owner->transform())});
        // Hidden before the routine starts, so that each bubble seen active was brought out by it.
        Velorin::HideBubbles(bubbles);
        owner->StartRoutine(Velorin::BubbleCascade_Routine(world, bubbles, [this](const Velorin::Bubble& b) {
            shown.push_back(b.name);
            at.push_back(world.time().realtimeSinceStartup);
        }));
    }
    // Ends the owner and its routine while the lists its callback writes to still exist.
    ~BubblesTest() override { world.DestroyAll(); }
    void Seconds(double s) {
        // The small margin stops rounding in the sum of steps from adding one more frame.
        for (double t = 0; t < s - 1e-9; t += 0.01) world.Step(0.01);
    }

    Engine::World world;
    Engine::InputSystem input;
    Engine::ScriptedInputSource script;
    Owner* owner = nullptr;
    std::vector<Velorin::Bubble> bubbles;
    std::vector<std::string> shown;
    std::vector<double> at;  // real seconds since the start
};

TEST_F(BubblesTest, EachComesOutAfterItsDelaySinceTheOneBefore) {
    EXPECT_FALSE(bubbles[0].go->activeSelf());
    Seconds(2.2);
    ASSERT_EQ(shown, (std::vector<std::string>{"A", "B", "C"}));
    // Counted from the frame after the start, to within a frame.
    EXPECT_NEAR(at[0], 0.51, 0.015);
    EXPECT_NEAR(at[1] - at[0], 0.5, 0.015);
    EXPECT_NEAR(at[2] - at[1], 1.0, 0.015);
    for (const auto& b : bubbles) EXPECT_TRUE(b.go->activeSelf());
}

TEST_F(BubblesTest, ATouchMakesTheRestComeFiveTimesSooner) {
    Seconds(0.6);  // A is out
    // Comes about 0.09 s into B's wait. That wait is cut to 0.5 / 5 = 0.1 s counted from A, and
    // C's to 0.2 s, so both fit in the next 0.4 s; untouched they would need 1.5 s.
    script.Tap(0, {10, 10}, 2);
    Seconds(0.4);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 0.1, 0.03) << "B a fifth of its delay after A";
    EXPECT_NEAR(at[2] - at[1], 0.2, 0.015);
}

}  // namespace

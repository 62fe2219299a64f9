/*
 * Checks how a progress bar and a plain smooth number move toward a target, and what their labels,
 * segments and callbacks show on the way. The fixture wires a bar by hand from bare rectangles,
 * and the tests set a value, step the world and compare. A smooth set needs frames to arrive,
 * while an instant one is checked straight after the call. The default maximum is 100 on a
 * 200-wide bar, so one unit of value is two units of width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/progress.h"
#include "framework/smooth_value.h"

namespace {

using Engine::RectTransform;
using Framework::Progress;

// A 200-wide bar with a fill and a difference segment growing from its left edge, and a label; the game
// is paused, since bars count on real time.
class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() {
        // The bar has to exist before the segments, because LeftAligned makes them its children.
        bar = RectTransform::Create(world, "Bar", nullptr);
        bar->SetSizeDelta({200, 20});
        fill = LeftAligned("Fill");
        diff = LeftAligned("Diff");
        auto* labelRt = RectTransform::Create(world, "Label", bar);
        progress = bar->gameObject().AddComponent<Progress>();
        progress->barRt = bar;
        progress->fillRt = fill;
        progress->diffRt = diff;
        progress->diffImage = diff->gameObject().AddComponent<Engine::Image>();
        progress->label = labelRt->gameObject().AddComponent<Engine::Label>();
        world.time().timeScale = 0;
    }
    RectTransform* LeftAligned(const std::string& name) {
        RectTransform* rt = RectTransform::Create(world, name, bar);
        // With anchors and pivot on the left edge, the anchored x is the segment's distance from
        // the bar's left end and a change of width moves only its right end. The width starts at
        // zero.
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({0, 20});
        return rt;
    }
    std::string Text() const { return progress->label->text; }
    // Frames of 1/60 s until the callback has fired; the seconds that took.
    double Until(const bool& fired, int maxFrames = 600) {
        // The flag is taken by reference, so the loop sees the callback set it during a step. If
        // it never fires, the result is 600 / 60 = 10 s, which fails a tighter limit in the
        // caller.
        int frames = 0;
        while (!fired && frames < maxFrames) {
            world.Step(1.0 / 60);
            ++frames;
        }
        return frames / 60.0;
    }

    Engine::World world;
    RectTransform* bar;
    RectTransform* fill;
    RectTransform* diff;
    Progress* progress;
};

TEST_F(ProgressTest, ASetCountsUpOnRealTimeAndCallsBackWhenRoundedAndWhenThere) {
    progress->labelType = Progress::LabelType::Percents;
    std::vector<std::string> calls;
    bool intDone = false, done = false;
    progress->Set(
        50, false,
        [&] {
            calls.push_back("complete");
            done = true;
        },
        [&] {
            // The value is read when the callback fires, so the text records what the bar held at
            // that moment and not the target.
            calls.push_back("int " + std::to_string(static_cast<int>(std::round(progress->smoothValue))));
            intDone = true;
        });
    // Set alone moves nothing: the label still shows the old value until a frame runs.
    EXPECT_EQ(Text(), "0%");
    world.Step(1.0 / 60, 6);  // 0.1 s, one smoothTime
    float shown = progress->smoothValue;
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 45);
    EXPECT_EQ(Text(), std::to_string(static_cast<int>(std::round(shown))) + "%");
    // The fill follows the smoothed value and not the target, so a shown 30 would give 30 / 100 x
    // 200 = 60.
    EXPECT_FLOAT_EQ(fill->rect().width, shown / 100 * 200);

    double toInt = Until(intDone);
    EXPECT_LT(toInt, 0.6);
    EXPECT_FALSE(done) << "the rounded value arrives before the exact one";
    Until(done);
    EXPECT_EQ(calls, (std::vector<std::string>{"int 50", "complete"}));
    EXPECT_FLOAT_EQ(progress->smoothValue, 50);
    EXPECT_EQ(Text(), "50%");
    EXPECT_FLOAT_EQ(fill->rect().width, 100);
    // Another half second at rest would reveal a callback that was kept after firing.
    world.Step(1.0 / 60, 30);
    EXPECT_EQ(calls.size(), 2u) << "each callback fires once";
}

TEST_F(ProgressTest, AnInstantSetCallsBothAtOnceAndLabelsFollowTheirType) {
    struct Case {
        Progress::LabelType type;
        std::string text;
    };
    for (const Case& c : {Case{Progress::LabelType::Percents, "25%"}, Case{Progress::LabelType::CurMax, "x30/120"},
                          Case{Progress::LabelType::Cur, "x30"}}) {
        // Percentages leave the prefix out, and the other two types put it in front. 30 of 120
        // gives a coefficient of 0.25.
        progress->labelType = c.type;
        progress->preffix = "x";
        progress->SetMax(120);
        int called = 0;
        // From the second round on, the value is already 30, yet the callbacks must still run and
        // the label must still take its new form.
        progress->Set(30, true, [&] { ++called; }, [&] { ++called; });
        EXPECT_EQ(called, 2);
        EXPECT_EQ(Text(), c.text);
        EXPECT_FLOAT_EQ(progress->GetCoef(), 0.25f);
    }
}

TEST_F(ProgressTest, AComparisonShowsTheDifferenceAfterOrInsideTheFill) {
    progress->comparable = true;
    progress->labelType = Progress::LabelType::Cur;
    progress->Set(50, true);
    progress->CompareTo(80, true);
    // The gap from 50 to 80 is 30 units, so the segment is 60 wide and begins at 100, where the
    // fill ends.
    EXPECT_FLOAT_EQ(diff->rect().width, 60);
    EXPECT_FLOAT_EQ(diff->anchoredPosition().x, 100) << "a better value extends the fill";
    EXPECT_EQ(progress->diffImage->color, progress->betterColor);
    EXPECT_EQ(Text(), "80") << "the label shows the compared value";

    progress->CompareTo(20, true);
    EXPECT_FLOAT_EQ(diff->rect().width, 60);
    // The segment begins at the compared value, 20 x 2 = 40, and its 60 units reach the fill's end
    // at 100. The width stays positive for a worse value; position and colour tell the two apart.
    EXPECT_FLOAT_EQ(diff->anchoredPosition().x, 40) << "a worse value eats into the fill's end";
    EXPECT_EQ(progress->diffImage->color, progress->worseColor);
}

TEST_F(ProgressTest, ASmoothNumberFollowsOnRealOrGameTime) {
    auto* label = RectTransform::Create(world, "Number", nullptr)->gameObject().AddComponent<Engine::Label>();
    auto* number = label->gameObject().AddComponent<Framework::SmoothValue>();
    number->label = label;
    number->Set(100);
    world.Step(1.0 / 60, 6);
    EXPECT_TRUE(number->SmoothInProgress());
    EXPECT_GT(number->smoothValue, 10) << "real time runs while the game is paused";
    // Two more seconds are ample for the value to settle, after which it no longer counts as in
    // progress.
    world.Step(1.0 / 60, 120);
    EXPECT_FALSE(number->SmoothInProgress());
    EXPECT_EQ(label->text, "100");

    number->unscaledDeltaTime = false;
    number->Set(0);
    world.Step(1.0 / 60, 30);
    EXPECT_FLOAT_EQ(number->smoothValue, 100) << "game time stands still";
    // An instant set needs no time to pass, so it works even on the stopped game clock.
    number->Set(7, true);
    EXPECT_EQ(label->text, "7");
}

}  // namespace

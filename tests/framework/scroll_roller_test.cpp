#include "framework/scroll_roller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/scroll_rect.h"
#include "framework/ribbon.h"
#include "ui_world.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Framework::ScrollRoller;
using RollType = Framework::ScrollRoller::RollType;

// A 300 x 200 list view in the middle of the screen with items 100 long, 8 apart, 10 from either end:
// item i starts at 10 + 108 i along the list.
class ScrollRollerTest : public ::testing::Test {
protected:
    // Replaces the view built before, if any.
    void Build(bool horizontal, int count) {
        if (view) {
            ui.world.Destroy(&view->gameObject());
            ui.Frames();
        }
        view = ui.Box("View", {200, 150}, {300, 200});
        scroll = view->gameObject().AddComponent<Engine::ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
        Vector2 anchor = horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1};
        content = Engine::Ui::CreateRect("Content", view, anchor, {0, 0}, {300, 200}, anchor);
        scroll->content = content;
        auto* ribbon = content->gameObject().AddComponent<Framework::Ribbon>();
        ribbon->type = horizontal ? Framework::Fitable::Type::Horizontal : Framework::Fitable::Type::Vertical;
        for (int i = 0; i < count; ++i) Engine::Ui::CreateRect("Item", content, anchor, {0, 0}, {100, 100});
        ribbon->FitAll();
        roller = view->gameObject().AddComponent<ScrollRoller>();
        roller->fitable = ribbon;
        view->gameObject().SetActive(true);
        ui.world.time().timeScale = 0;  // rolls run on real time
        ui.Frames();
    }
    // The scroll offset: how far the list has moved toward its end.
    float Offset() const {
        Vector2 p = content->anchoredPosition();
        return scroll->horizontal ? -p.x : p.y;
    }
    void SetOffset(float offset) {
        content->SetAnchoredPosition(scroll->horizontal ? Vector2{-offset, 0} : Vector2{0, offset});
    }
    int RollToEnd(int maxFrames = 300) {
        int frames = 0;
        while (roller->IsRolling() && frames < maxFrames) {
            ui.Frames();
            ++frames;
        }
        return frames;
    }

    Testing::UiWorld ui;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    ScrollRoller* roller = nullptr;
};

struct RollCase {
    bool horizontal;
    int count;
    int index;
    RollType type;
    float startOffset;
    float expectedOffset;
};

TEST_F(ScrollRollerTest, InstantRollsShowTheItemWithItsNeighboursOrCentreItWithinTheRange) {
    // Ten items: the list is 1092 long, so it scrolls 892.
    const RollCase cases[] = {
        {false, 10, 0, RollType::Out, 0, 0},        // already in view: no move
        {false, 10, 7, RollType::Out, 0, 674},      // down to the next item's far edge (874) minus the view
        {false, 10, 7, RollType::Out, 674, 674},    // now in view
        {false, 10, 2, RollType::Out, 674, 218},    // back up to the previous item's near edge
        {false, 10, 0, RollType::Center, 400, 0},   // the first item centres at the start
        {false, 10, 9, RollType::Center, 0, 892},   // the last one at the end
        {false, 10, 5, RollType::Center, 0, 500},
        {false, 1, 0, RollType::Center, 0, 0},      // a list shorter than the view never scrolls
        {true, 10, 5, RollType::Center, 0, 450},
        {true, 10, 7, RollType::Out, 0, 574},
        {true, 10, 0, RollType::Out, 300, 0},
        {true, 2, 1, RollType::Center, 0, 0},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.horizontal ? "horizontal" : "vertical") << " item " << c.index);
        Build(c.horizontal, c.count);
        SetOffset(c.startOffset);
        roller->RollFor(c.index, c.type, true);
        EXPECT_FLOAT_EQ(Offset(), c.expectedOffset);
        EXPECT_FALSE(roller->IsRolling());
    }
}

TEST_F(ScrollRollerTest, ASmoothRollEndsWithinThreeUnitsOnRealTime) {
    Build(false, 10);
    roller->RollFor(9, RollType::Center, false);
    EXPECT_TRUE(roller->IsRolling());
    int frames = RollToEnd();
    EXPECT_FALSE(roller->IsRolling());
    EXPECT_LT(std::fabs(Offset() - 892), 3);
    EXPECT_GT(frames, 5) << "it glides";
    EXPECT_LT(frames, 60);
}

TEST_F(ScrollRollerTest, ATouchOnTheListStopsARollAtOnceButOneOutsideDoesNot) {
    Build(false, 10);
    roller->RollFor(9, RollType::Center, false);
    ui.Frames(2);
    ui.script.Press(0, {380, 20});  // outside the view
    ui.Frames();
    EXPECT_TRUE(roller->IsRolling());
    ui.script.Release(0, {380, 20});
    ui.script.Press(1, {200, 150});
    ui.Frames();
    EXPECT_FALSE(roller->IsRolling());
    float stopped = Offset();
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 880);
    ui.Frames(10);
    EXPECT_FLOAT_EQ(Offset(), stopped);
}

TEST_F(ScrollRollerTest, WithContinueRollOnTapATouchDoesNotStopTheRoll) {
    Build(false, 10);
    roller->continueRollOnTap = true;
    roller->RollFor(9, RollType::Center, false);
    ui.script.Press(0, {200, 150});
    ui.Frames(2);
    EXPECT_TRUE(roller->IsRolling());
}

}  // namespace

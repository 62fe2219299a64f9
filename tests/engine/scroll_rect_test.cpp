/*
 * Checks a vertical scroll view by playing scripted finger drags over it and reading where the
 * content ends up. The content's anchored y is the distance scrolled: 0 shows the top of the list
 * and 400 - 100 = 300 the bottom. The normalized position runs the other way, from 1 at the top to
 * 0 at the bottom.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace Engine;

namespace {

// A 200 x 100 viewport in the middle of the screen over a 200 x 400 list.
class ScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        viewport = ui.Box("Viewport", {200, 150}, {200, 100});
        viewport->gameObject().AddComponent<RectMask>();
        content = RectTransform::Create(ui.world, "Content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // The width delta of 0 with anchors on both sides makes the content as wide as the
        // viewport.
        content->SetSizeDelta({0, 400});
        content->SetAnchoredPosition({0, 0});
        scroll = viewport->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = viewport;
        scroll->horizontal = false;
        ui.Frames();
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        ui.script.Press(0, from);
        for (int i = 1; i <= steps; ++i) ui.script.Move(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps), i);
        ui.script.Release(0, to, steps + 1);
        // The press, the moves and the release take steps + 2 frames, so the whole gesture is over
        // on return.
        ui.Frames(steps + 2);
    }
    UiTest::UiWorld ui;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollView, StartsAtTheTopAndDragsAlong) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    // Without this the content would keep moving after the release and miss the exact 60.
    scroll->inertia = false;
    Drag({200, 120}, {200, 180}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 60, 1e-3) << "the content follows the finger";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 60.0f / 300, 1e-4);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollView, ElasticEdgesSpringBack) {
    scroll->inertia = false;
    Drag({200, 180}, {200, 120}, 6);  // pulling the top of the list down, past its edge
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -60) << "the rubber gives less than the finger moved";
    // The spring works with inertia off as well.
    ui.Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollView, ClampedStopsAtTheEdgeAndInertiaCarriesOn) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({200, 180}, {200, 120}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    // The finger moves up 80 in four steps of 20, which leaves speed at the release.
    Drag({200, 110}, {200, 190}, 4);
    float released = content->anchoredPosition().y;
    ui.Frames(10);
    EXPECT_GT(content->anchoredPosition().y, released) << "it keeps going after the finger lifts";
    ui.Frames(300);
    EXPECT_NEAR(scroll->velocity().y, 0, 1e-3);
    // However far inertia carries the content, Clamped holds it at the 300 limit.
    EXPECT_LE(content->anchoredPosition().y, 300 + 1e-3);
}

TEST_F(ScrollView, NormalizedPositionMovesTheContent) {
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3) << "the bottom of the list in view";
    // Halfway is 0.5 * 300 = 150.
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3);
}

}  // namespace

/*
 * Checks how rectangles anchored in a parent get their size and position, and how a canvas scales
 * to the screen. The layout tests hang children under a 400 x 200 parent pivoted at its centre, so
 * the parent's local space runs from -200 to 200 and from -100 to 100, and the expected numbers
 * are worked out in it. The last two tests check the scale factor alone and then its effect on a
 * whole canvas, from the screen size through Refresh to world corners in pixels.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

using namespace Engine;

namespace {

class RectLayout : public ::testing::Test {
protected:
    void SetUp() override {
        parent = RectTransform::Create(world, "Parent", nullptr);
        parent->SetSizeDelta({400, 200});
        parent->SetPivot({0.5f, 0.5f});
    }
    World world;
    RectTransform* parent = nullptr;
};

TEST_F(RectLayout, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expectedRect;     // local, relative to the pivot
        Vector2 expectedLocal; // the transform's local position in the parent
    };
    // The size is the anchor span plus sizeDelta. The local position is the point at the pivot's
    // share of that span, plus anchoredPosition. In the fifth case the anchors span 400 x 0 along
    // the top edge, so the size is 400 x 30; the point is (0, 100), and the offset of -5 gives (0,
    // 95).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {0, -50, 100, 50}, {-190, 80}},
        {"bottom-right, pivot centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {60, 40}, {-30, 20}, {-30, -20, 60, 40}, {170, -80}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -80, 380, 160}, {0, 0}},
        {"stretched across, fixed height at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -5}, {-200, -30, 400, 30}, {0, 95}},
        {"pivot right-middle at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {80, 20}, {0, 0}, {-80, -10, 80, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        RectTransform* child = RectTransform::Create(world, c.what, parent);
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(child->rect(), c.expectedRect) << c.what;
        EXPECT_EQ(child->transform().localPosition().xy(), c.expectedLocal) << c.what;
    }
}

TEST_F(RectLayout, ChildrenFollowWhenTheParentIsResized) {
    RectTransform* child = RectTransform::Create(world, "Child", parent);
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    child->SetSizeDelta({50, 50});
    EXPECT_EQ(child->transform().localPosition().xy(), (Vector2{200, 100}));
    parent->SetSizeDelta({600, 300});
    // None of the child's own settings changed, so it is laid out again here before its position
    // is read. Half of 600 x 300 puts the parent's corner at (300, 150).
    child->Apply();
    EXPECT_EQ(child->transform().localPosition().xy(), (Vector2{300, 150}));
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. The pivot lies on the top right, so
    // corner 0 is 50 less on both axes.
    EXPECT_EQ(corners[0], (Vector3{250, 100, 0}));
    EXPECT_EQ(corners[2], (Vector3{300, 150, 0}));
}

TEST_F(RectLayout, OffsetsAndMovesMadeOnTheTransform) {
    RectTransform* child = RectTransform::Create(world, "Child", parent);
    child->Stretch();
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // The offsets act as margins from the stretched edges: 400 - 10 - 30 = 360 and 200 - 20 - 40 =
    // 140.
    EXPECT_EQ(child->rect().Size(), (Vector2{360, 140}));
    EXPECT_EQ(child->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(child->offsetMax(), (Vector2{-30, -40}));
    // A move on the transform is taken over, not undone by the next layout.
    Vector2 before = child->anchoredPosition();
    // Only differences from the values read here are checked, so the test does not depend on the
    // default pivot.
    Vector3 p = child->transform().localPosition();
    child->transform().SetLocalPosition({p.x + 5, p.y - 7, 0});
    child->Apply();
    EXPECT_EQ(child->anchoredPosition(), (before + Vector2{5, -7}));
    EXPECT_EQ(child->transform().localPosition().xy(), (p.xy() + Vector2{5, -7}));
}

TEST(CanvasScalerTest, ScaleWithScreenSizeBlendsWidthAndHeight) {
    World world;
    CanvasScaler* scaler = world.CreateObject("Canvas")->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    struct Case {
        ScreenSize screen;
        // At match 0 only the width ratio counts, at 1 only the height ratio. A 1080 x 1080 screen
        // gives 1 and 1080 / 1920 = 0.5625.
        float match, expected;
    };
    const Case cases[] = {
        {{540, 960}, 0, 0.5f},   {{540, 960}, 1, 0.5f},     {{1080, 1080}, 0, 1},
        {{1080, 1080}, 1, 0.5625f}, {{1080, 1080}, 0.5f, 0.75f},  // geometric: sqrt(1 * 0.5625)
    };
    for (const Case& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ScaleFor(c.screen), c.expected, 1e-5) << c.screen.width << "x" << c.screen.height << " match " << c.match;
    }
}

TEST(CanvasTest, OverlayCanvasCoversTheScreenInCanvasUnits) {
    World world;
    GameObject* go = world.CreateObject("Canvas");
    auto* rt = go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    RectTransform* corner = RectTransform::Create(world, "Corner", rt);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 100});
    // Both 540 / 1080 and 960 / 1920 are 0.5, so the match value, left at its default, cannot
    // change the result. The canvas then measures 540 / 0.5 by 960 / 0.5 units.
    canvas->Refresh({540, 960});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(rt->rect().Size(), (Vector2{1080, 1920}));
    Vector3 corners[4];
    corner->GetWorldCorners(corners);
    // World space of an overlay is screen pixels: the corner square is 50 px in the top-right corner.
    EXPECT_NEAR(corners[0].x, 490, 1e-3);
    EXPECT_NEAR(corners[0].y, 910, 1e-3);
    EXPECT_NEAR(corners[2].x, 540, 1e-3);
    EXPECT_NEAR(corners[2].y, 960, 1e-3);
}

}  // namespace

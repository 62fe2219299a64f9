/*
 * Checks which UI objects a pointer reaches and which callbacks they get, in what order. Each test
 * builds its own UiWorld, places boxes by centre and size, queues finger input on the script and
 * runs frames to have it delivered. The frame offsets given to the script count from the frames
 * already run. Results are read from the shared log, as name, callback and pointer id, or from the
 * components themselves.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

// Keeps the order of the drag callbacks and the sum of the deltas, so a test can check both the
// sequence and the distance reported.
struct Dragger : Component, BeginDragHandler, DragHandler, EndDragHandler {
    std::vector<std::string> events;
    Vector2 moved;
    void OnBeginDrag(PointerEventData&) override { events.push_back("Begin"); }
    void OnDrag(PointerEventData& e) override {
        events.push_back("Drag");
        moved += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("End"); }
};

TEST(EventSystemTest, RaycastFindsTheTopmostFirst) {
    UiTest::UiWorld ui;
    ui.Box("Back", {200, 150}, {200, 200});
    ui.Box("Front", {220, 150}, {100, 100});
    ui.Frames();
    // Back covers x 100 to 300 and Front 170 to 270, so x 230 lies in both and x 120 in Back
    // alone.
    auto hits = ui.events.RaycastAll({230, 150});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Front");
    EXPECT_EQ(hits[1].gameObject->name(), "Back");
    EXPECT_EQ(ui.events.RaycastAll({120, 150}).size(), 1u) << "only the back one there";
    EXPECT_TRUE(ui.events.RaycastAll({10, 10}).empty());
}

TEST(EventSystemTest, GroupsThatDoNotBlockAndMasksLetPointersThrough) {
    UiTest::UiWorld ui;
    ui.Box("Back", {200, 150}, {200, 200});
    RectTransform* front = ui.Box("Front", {200, 150}, {100, 100});
    front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // A child is placed relative to its parent, so Masked is centred at 300 - 100 = 200, right at
    // the probed point but outside Window, which spans x 280 to 320.
    RectTransform* masked = ui.Box("Masked", {-100, 0}, {40, 40}, ui.Box("Window", {300, 150}, {40, 40}));
    masked->transform().parent()->gameObject().AddComponent<RectMask>();
    ui.Frames();
    auto hits = ui.events.RaycastAll({200, 150});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), "Back") << "the group passes pointers on";
    for (auto& h : hits) EXPECT_NE(h.gameObject->name(), "Masked") << "clipped away by the window's mask";
}

TEST(EventSystemTest, TapSendsEnterDownUpClickExit) {
    UiTest::UiWorld ui;
    ui.Box("Button", {100, 100}, {80, 40});
    ui.script.Tap(0, {100, 100}, 2);
    ui.Frames(4);
    EXPECT_EQ(ui.log, (Strings{"Button.Enter#0", "Button.Down#0", "Button.Up#0", "Button.Click#0", "Button.Exit#0"}));
}

TEST(EventSystemTest, ReleaseElsewhereDoesNotClick) {
    UiTest::UiWorld ui;
    ui.Box("Button", {100, 100}, {80, 40});
    ui.script.Press(0, {100, 100});
    // The button ends at x 140 and y 120, so this move leaves it and Exit comes before Up. Up
    // still goes to the object that was pressed.
    ui.script.Move(0, {300, 250}, 1);
    ui.script.Release(0, {300, 250}, 2);
    ui.Frames(4);
    EXPECT_EQ(ui.log, (Strings{"Button.Enter#0", "Button.Down#0", "Button.Exit#0", "Button.Up#0"}));
}

TEST(EventSystemTest, TwoFingersPressTwoButtonsWithTheirOwnIds) {
    UiTest::UiWorld ui;
    ui.Box("Left", {80, 100}, {100, 100});
    ui.Box("Right", {320, 100}, {100, 100});
    ui.script.Press(0, {80, 100});
    ui.script.Press(1, {320, 100}, 1);
    ui.script.Release(0, {80, 100}, 2);
    ui.script.Release(1, {320, 100}, 3);
    // Two frames cover the presses at offsets 0 and 1 but not the releases at 2 and 3, so both
    // fingers are still down here.
    ui.Frames(2);
    ASSERT_NE(ui.events.GetPointerEventData(0), nullptr);
    ASSERT_NE(ui.events.GetPointerEventData(1), nullptr);
    EXPECT_EQ(ui.events.GetPointerEventData(0)->pointerPress->name(), "Left");
    EXPECT_EQ(ui.events.GetPointerEventData(1)->pointerPress->name(), "Right");
    ui.Frames(3);
    EXPECT_EQ(ui.events.GetPointerEventData(0), nullptr);
    EXPECT_EQ(ui.log, (Strings{"Left.Enter#0", "Left.Down#0", "Right.Enter#1", "Right.Down#1", "Left.Up#0",
                               "Left.Click#0", "Left.Exit#0", "Right.Up#1", "Right.Click#1", "Right.Exit#1"}));
}

TEST(EventSystemTest, DragStartsPastTheThresholdAndTakesTheClick) {
    UiTest::UiWorld ui;
    RectTransform* list = ui.Box("List", {200, 150}, {300, 200});
    // The handler sits on the parent of the pressed row, so the drag has to find its way up from
    // Row to List.
    auto* dragger = list->gameObject().AddComponent<Dragger>();
    ui.Box("Row", {0, 0}, {200, 40}, list);
    ui.script.Press(0, {200, 150});
    ui.script.Move(0, {200, 155}, 1);  // 5 px: under the 10 px threshold
    ui.Frames(3);
    EXPECT_TRUE(dragger->events.empty());
    ui.script.Move(0, {200, 175});  // 25 px from the press
    ui.script.Move(0, {200, 185}, 1);
    ui.script.Release(0, {200, 185}, 2);
    ui.Frames(4);
    EXPECT_EQ(dragger->events, (Strings{"Begin", "Drag", "Drag", "End"}));
    // Deltas run from one move to the next: 175 - 155 = 20 and 185 - 175 = 10. The first 5 px,
    // moved before the drag began, are not counted.
    EXPECT_NEAR(dragger->moved.y, 30, 1e-4);
    // The row got its up when the drag began, and no click.
    for (const auto& line : ui.log) EXPECT_NE(line, "Row.Click#0");
    EXPECT_NE(std::find(ui.log.begin(), ui.log.end(), "Row.Up#0"), ui.log.end());
}

}  // namespace

namespace {

TEST(PressableTest, ShrinksWhileHeldClicksOnReleaseAndObeysItsGroup) {
    UiTest::UiWorld ui;
    RectTransform* rect = ui.Box("Button", {100, 100}, {80, 40});
    auto* press = rect->gameObject().AddComponent<Pressable>();
    press->targetGraphic = rect->gameObject().GetComponent<Image>();
    int clicks = 0;
    press->Clicked.Subscribe([&] { ++clicks; });
    ui.script.Tap(0, {100, 100}, 2);
    // The press has run by now but the release, two frames after it, has not.
    ui.Frames();
    EXPECT_TRUE(press->pressed());
    EXPECT_FLOAT_EQ(rect->transform().localScale().x, press->pressedScale);
    EXPECT_LT(press->targetGraphic->color.r, 1);
    ui.Frames(3);
    EXPECT_FALSE(press->pressed());
    EXPECT_FLOAT_EQ(rect->transform().localScale().x, 1);
    EXPECT_EQ(press->targetGraphic->color, Color::White());
    EXPECT_EQ(clicks, 1);
    auto* group = rect->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    ui.script.Tap(0, {100, 100}, 2);
    ui.Frames(4);
    EXPECT_EQ(clicks, 1) << "a group that is not interactable turns it off";
}

}  // namespace

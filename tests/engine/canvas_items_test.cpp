// Which canvases draw, in which order: overlays by sorting order, a canvas below a canvas as part of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_items.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

using namespace Engine;

namespace {

// Names stand in for the items, in the order they would be drawn.
std::vector<std::string> Drawn(World& world) {
    std::vector<std::string> names;
    for (const CanvasItem& item : CollectCanvasItems(world, {200, 100})) names.push_back(item.graphic->gameObject().name());
    return names;
}

RectTransform* Panel(const std::string& name, RectTransform* parent) {
    RectTransform* rt = Ui::CreateRect(name, parent, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // The image makes the rectangle a graphic; the canvases themselves have none and so do not
    // show up in the names.
    Ui::AddImage(*rt, nullptr);
    return rt;
}

}  // namespace

TEST(CanvasItems, CanvasesDrawBySortingOrderAndAnInnerCanvasAsPartOfItsOuter) {
    World world;
    using Names = std::vector<std::string>;
    // Created first but with the higher order, so creation order cannot explain the result.
    RectTransform* top = Ui::CreateCanvas(world, "Top", nullptr, {200, 100}, 0.5f, 5);
    RectTransform* outer = Ui::CreateCanvas(world, "Outer", nullptr, {200, 100}, 0.5f, 1);
    Panel("TopPanel", top);
    RectTransform* before = Panel("Before", outer);
    // Its order 9 is above Top's 5, yet inside Outer it draws at its place in the tree, right
    // after its parent's own image.
    RectTransform* inner = Ui::CreateCanvas(world, "Inner", &before->transform(), {200, 100}, 0.5f, 9);
    Panel("InnerPanel", inner);
    Panel("After", outer);
    EXPECT_EQ(Drawn(world), (Names{"Before", "InnerPanel", "After", "TopPanel"}));

    // Just the component goes: Outer's own panels vanish, while Inner becomes a canvas of its own
    // and its 9 sorts after Top's 5.
    outer->gameObject().GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Drawn(world), (Names{"TopPanel", "InnerPanel"})) << "alone, the inner canvas sorts by its own order";
    outer->gameObject().GetComponent<Canvas>()->SetEnabled(true);
    top->transform().SetParent(&before->transform());
    EXPECT_EQ(Drawn(world), (Names{"Before", "InnerPanel", "TopPanel", "After"})) << "moved inside, it is part of it";
    // Switching off the object, unlike the component, takes everything below it along, including
    // both inner canvases.
    outer->gameObject().SetActive(false);
    EXPECT_TRUE(Drawn(world).empty());
}

/*
 * Checks the positions and sizes that ribbon, grate and tight layouts give to children and
 * container. The fixture builds a 1000 by 1000 root with an empty list under it; a test adds a
 * layout component to the list, creates children through Child, runs a fit and compares anchored
 * positions with ExpectAt. Expected values are mostly written as sums of indents, spaces and
 * sizes, and many rest on the components' default fields, so changing a default changes the
 * results here.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "framework/grate.h"
#include "framework/ribbon.h"
#include "framework/tight.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        root = RectTransform::Create(world, "Root", nullptr);
        root->SetSizeDelta({1000, 1000});
        list = RectTransform::Create(world, "List", root);
    }
    RectTransform* Child(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        RectTransform* rt = RectTransform::Create(world, "Child" + std::to_string(children.size()), list);
        rt->SetSizeDelta(size);
        rt->SetPivot(pivot);
        children.push_back(rt);
        return rt;
    }
    void ExpectAt(int child, Vector2 position) {
        Vector2 p = children[child]->anchoredPosition();
        EXPECT_FLOAT_EQ(p.x, position.x) << "child " << child;
        EXPECT_FLOAT_EQ(p.y, position.y) << "child " << child;
    }

    Engine::World world;
    RectTransform* root;
    RectTransform* list;
    // In creation order, which is the number ExpectAt takes. Entries are not removed when a child
    // is destroyed, so later numbers hold, but such an entry must not be dereferenced.
    std::vector<RectTransform*> children;
};

TEST_F(LayoutTest, AVerticalRibbonStacksDownFromTheTopRespectingPivots) {
    auto* ribbon = list->gameObject().AddComponent<Framework::Ribbon>();
    Child({100, 50});
    Child({60, 30}, {0, 1});  // top-left pivot
    Child({100, 40});
    ribbon->FitAll();
    // Tops at 10, 68 and 106; the container ends 10 below the last child.
    ExpectAt(0, {0, -35});
    // Positions are those of the pivot, measured from the top centre. This pivot is the top-left
    // corner, so x is half of 60 to the left and y is the top itself, 10 + 50 + 8 = 68.
    ExpectAt(1, {-30, -68});
    // The top is at 68 + 30 + 8 = 106 and the centred pivot 20 lower; adding the full 40 and the
    // end indent of 10 gives the height of 156.
    ExpectAt(2, {0, -126});
    EXPECT_FLOAT_EQ(list->rect().height, 156);
    EXPECT_EQ(children[1]->anchorMin(), (Vector2{0.5f, 1}));
    EXPECT_FLOAT_EQ(children[1]->rect().width, 60) << "re-anchoring keeps the size";
}

TEST_F(LayoutTest, AHorizontalRibbonSkipsInactiveChildrenOnlyWhenAsked) {
    auto* ribbon = list->gameObject().AddComponent<Framework::Ribbon>();
    ribbon->type = Framework::Fitable::Type::Horizontal;
    ribbon->startIndent = 5;
    ribbon->space = 10;
    ribbon->endIndent = 0;
    Child({20, 20});
    Child({40, 20})->gameObject().SetActive(false);
    Child({30, 20});
    ribbon->FitAll();
    // With FitAll the inactive child still takes its 40 and a space, which puts the third child's
    // centre at 100 and the container's end at 115.
    ExpectAt(2, {5 + 20 + 10 + 40 + 10 + 15, 0});
    EXPECT_FLOAT_EQ(list->rect().width, 115);
    ribbon->FitOnlyActive();
    ExpectAt(2, {5 + 20 + 10 + 15, 0});
    EXPECT_FLOAT_EQ(list->rect().width, 65);
    EXPECT_EQ(ribbon->filteredChilds.size(), 2u);
}

TEST_F(LayoutTest, ARibbonEstimatesItsLengthFromTheFirstChild) {
    auto* ribbon = list->gameObject().AddComponent<Framework::Ribbon>();
    Child({100, 50});
    ribbon->EstimateAndFit(4);
    // The one child of 50 stands for all four: each takes 50 + 8, less the space after the last,
    // plus both indents, 244 in all.
    EXPECT_FLOAT_EQ(list->rect().height, 10 + 10 + (50 + 8) * 4 - 8);
}

TEST_F(LayoutTest, ARibbonFitsANestedListFirstAndFollowsNewAndRemovedChildren) {
    auto* ribbon = list->gameObject().AddComponent<Framework::Ribbon>();
    // Starts with no height, so the outer ribbon can place the next child correctly only after the
    // inner one has sized this object.
    RectTransform* nested = Child({100, 0});
    auto* inner = nested->gameObject().AddComponent<Framework::Ribbon>();
    for (int i = 0; i < 2; ++i) RectTransform::Create(world, "Inner", nested)->SetSizeDelta({50, 20});
    Child({100, 40});
    ribbon->FitAll();
    EXPECT_FLOAT_EQ(nested->rect().height, 10 + 20 + 8 + 20 + 10) << "the nested ribbon was fitted first";
    // The nested list grew to 68, so this child's top is at 10 + 68 + 8 = 86 and its centre 20
    // below.
    ExpectAt(1, {0, -(10 + 68 + 8 + 20)});
    EXPECT_EQ(inner->GetChildCount(), 2);

    world.Destroy(&children[0]->gameObject());
    world.Step(1.0 / 60);
    Child({100, 10});
    // No fit has run since the change, so the count and order must follow the hierarchy by
    // themselves.
    EXPECT_EQ(ribbon->GetChildCount(), 2);
    EXPECT_EQ(ribbon->GetChild(0), children[1]) << "the destroyed child is dropped, the new one appended";
    EXPECT_EQ(ribbon->GetChild(1), children[2]);
}

TEST_F(LayoutTest, AGrateOfSevenInThreeColumnsHasThreeRowsAndTheLastAtTheLeft) {
    auto* grate = list->gameObject().AddComponent<Framework::Grate>();
    grate->forceSize = true;
    for (int i = 0; i < 7; ++i) Child({10, 10});
    grate->FitAll();
    EXPECT_EQ(grate->rows, 3);
    // Grid 3 * 108 - 8 = 316 wide, 3 * 208 - 8 = 616 high.
    EXPECT_FLOAT_EQ(list->rect().width, 316 + 40);
    // The width adds a side indent of 20 on both sides, the height a start and an end indent of 10
    // each.
    EXPECT_FLOAT_EQ(list->rect().height, 616 + 20);
    // Column centres lie 108 apart around the middle, at -108, 0 and 108. The first row's centre
    // is 10 + 100 = 110 down and each further row 208 lower.
    ExpectAt(0, {-108, -110});
    ExpectAt(2, {108, -110});
    ExpectAt(3, {-108, -318});
    // Child 6 is alone in row 2: 110 + 2 * 208 = 526. It keeps the first column instead of being
    // centred.
    ExpectAt(6, {-108, -526});
    EXPECT_EQ(children[6]->rect().Size(), (Vector2{100, 200})) << "forceSize gives every child the cell";
}

TEST_F(LayoutTest, AHorizontalGrateFillsColumnsTopToBottom) {
    auto* grate = list->gameObject().AddComponent<Framework::Grate>();
    grate->type = Framework::Fitable::Type::Horizontal;
    grate->rows = 2;
    grate->cellSize = {50, 40};
    grate->cellSpacing = {10, 4};
    grate->startIndent = 6;
    grate->endIndent = 2;
    grate->sideIndent = 3;
    for (int i = 0; i < 5; ++i) Child({50, 40}, i == 4 ? Vector2{0, 0} : Vector2{0.5f, 0.5f});
    grate->FitAll();
    // Here the rows are given and the columns derived: five children in two rows need three
    // columns, the last one half full.
    EXPECT_EQ(grate->cols, 3);
    EXPECT_FLOAT_EQ(list->rect().width, 3 * 60 - 10 + 8);
    EXPECT_FLOAT_EQ(list->rect().height, 2 * 44 - 4 + 6);
    // x is the start indent plus half a cell, 6 + 25 = 31. The two rows lie 44 apart around the
    // middle, hence 22 and -22.
    ExpectAt(0, {31, 22});
    ExpectAt(1, {31, -22});
    ExpectAt(2, {91, 22});
    ExpectAt(4, {151 - 25, 22 - 20});  // the pivot moves the anchored point, not the cell
    // Six cells fill three columns of two exactly; a seventh opens a fourth column.
    grate->EstimateAndFit(6);
    EXPECT_EQ(grate->cols, 3);
    grate->EstimateAndFit(7);
    EXPECT_EQ(grate->cols, 4);
}

TEST_F(LayoutTest, ATightLayoutSharesItsLengthByWeight) {
    auto* tight = list->gameObject().AddComponent<Framework::Tight>();
    tight->type = Framework::Fitable::Type::Horizontal;
    tight->forceSize = true;
    tight->weights = {1, 2, 1};
    list->SetSizeDelta({300, 50});
    for (int i = 0; i < 3; ++i) Child({10, 20});
    tight->FitAll();
    // (300 - 10 - 10 - 8 * 2) / 4 = 66 per unit.
    EXPECT_FLOAT_EQ(tight->SizePerWeightUnit, 66);
    EXPECT_FLOAT_EQ(children[1]->rect().width, 132);
    ExpectAt(0, {43, 0});
    // Slots follow each other with a space of 8 between: centres at 10 + 33 = 43, 10 + 66 + 8 + 66
    // = 150 and 10 + 66 + 8 + 132 + 8 + 33 = 257.
    ExpectAt(1, {150, 0});
    ExpectAt(2, {257, 0});
    EXPECT_FLOAT_EQ(list->rect().width, 300) << "the container keeps its length";

    // New weights fit only the active children; an inactive child's weight is skipped with it.
    children[0]->gameObject().SetActive(false);
    tight->Fit(std::vector<float>{5, 1, 3});
    // Two children leave one space, and the weights in use are 1 and 3: 272 / 4 = 68 per unit.
    // Counting the 5 would divide by 9.
    EXPECT_FLOAT_EQ(tight->SizePerWeightUnit, (300.0f - 20 - 8) / 4);
    EXPECT_FLOAT_EQ(children[1]->rect().width, 68);
    EXPECT_FLOAT_EQ(children[2]->rect().width, 204);
}

TEST_F(LayoutTest, AVerticalTightLayoutWithoutForceSizeCentresChildrenInTheirSlots) {
    auto* tight = list->gameObject().AddComponent<Framework::Tight>();
    tight->startIndent = 0;
    tight->endIndent = 0;
    tight->space = 0;
    list->SetSizeDelta({50, 200});
    Child({10, 20});
    Child({10, 20}, {0.5f, 1});
    tight->FitAll();
    EXPECT_FLOAT_EQ(tight->SizePerWeightUnit, 100) << "children without a weight weigh 1";
    ExpectAt(0, {0, -50});
    // The second slot runs from 100 to 200 with its centre at 150; the child is 20 high with its
    // pivot at the top, so the anchored point is at 140.
    ExpectAt(1, {0, -140});
    EXPECT_FLOAT_EQ(children[1]->rect().height, 20);
}

}  // namespace

/*
 * Drives a ButtonGroup with scripted taps and direct calls and checks which button is selected,
 * what the buttons show and in which order events and page callbacks arrive. GroupScene builds the
 * row; its pages and event handlers write into one shared log, so a single comparison covers the
 * order across both sources. Tests that need other children or a layout build their own group and
 * leave the scene's pointer null.
 */
#include "framework/button_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/button.h"
#include "framework/tight.h"
#include "ui_world.h"

using Framework::Button;
using Framework::ButtonGroup;

namespace {

// Tells its page's showing and hiding.
struct Page : Engine::Component, ButtonGroup::ISelectablePage, ButtonGroup::IDeselectablePage {
    // Must be set before the first selection, as both callbacks write through it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnSelect() override { log->push_back("+" + gameObject().name()); }
    void OnDeselect() override { log->push_back("-" + gameObject().name()); }
};

// Three 60 x 40 buttons in a row at y 150 (x 100, 200, 300) under a group, with three pages.
struct GroupScene {
    // Has to run before Tap or At, which need the buttons and the group made here. The options,
    // the page root and the handlers are in place before SetActive, so the group starts with its
    // final setup.
    void Build(bool canToggle, bool withPages = false) {
        Engine::RectTransform* root = ui.Box("Group", {200, 150}, {400, 100});
        Engine::RectTransform* pagesRoot = Engine::Ui::CreateRect("Pages", ui.canvas, {0, 0}, {200, 40}, {10, 10});
        for (int i = 0; i < 3; ++i) {
            Engine::RectTransform* b = Engine::Ui::CreateRect("B" + std::to_string(i), root, {0.5f, 0.5f},
                                                              {-100.0f + 100 * i, 0}, {60, 40});
            Engine::Ui::AddImage(*b, nullptr);
            b->gameObject().AddComponent<Button>();
            Engine::GameObject* page = ui.world.CreateObject("P" + std::to_string(i), &pagesRoot->transform());
            page->AddComponent<Page>()->log = &log;
        }
        group = root->gameObject().AddComponent<ButtonGroup>();
        group->canToggle = canToggle;
        group->hasPages = withPages;
        group->pagesRoot = &pagesRoot->gameObject();
        group->SelectionChanged.Subscribe([this](int32_t i) { log.push_back("changed " + std::to_string(i)); });
        group->SelectionRepeated.Subscribe([this](int32_t i) { log.push_back("repeated " + std::to_string(i)); });
        root->gameObject().SetActive(true);
        ui.Frames();
    }
    void Tap(int index) {
        ui.script.Tap(0, {100.0f + 100 * index, 150}, 2);
        ui.Frames(4);
    }
    Button* At(int i) const { return group->Buttons()[i].Get(); }

    Testing::UiWorld ui;
    ButtonGroup* group = nullptr;
    std::vector<std::string> log;
};
// Inherits the scene so that a test can use it directly, while a test with several cases can still
// create separate scenes.
struct GroupTest : ::testing::Test, GroupScene {};

TEST_F(GroupTest, AClickSelectsAndTheOtherReturnsToNormal) {
    Build(false);
    ASSERT_EQ(group->Buttons().size(), 3u);
    Tap(1);
    EXPECT_EQ(group->SelectedIndex(), 1);
    EXPECT_TRUE(At(1)->Selected);
    EXPECT_EQ(At(1)->StateName(), "Selected") << "the click chose the resting state after the group marked it";
    Tap(2);
    EXPECT_EQ(group->SelectedIndex(), 2);
    EXPECT_FALSE(At(1)->Selected);
    EXPECT_EQ(At(1)->StateName(), "Normal");
    // Moving from 1 to 2 raises one event for the new index and none for the button that lost the
    // selection.
    EXPECT_EQ(log, (std::vector<std::string>{"changed 1", "changed 2"}));
}

TEST_F(GroupTest, ClickingTheSelectedButtonTogglesOrRepeats) {
    struct Case {
        bool canToggle;
        int32_t indexAfter;
        std::vector<std::string> events;
        const char* stateAfter;
    };
    // The second tap either clears the selection to -1 without another event, or keeps index 0 and
    // reports a repeat.
    for (const Case& c :
         {Case{true, -1, {"changed 0"}, "Normal"}, Case{false, 0, {"changed 0", "repeated 0"}, "Selected"}}) {
        // A new world for each case, since the selection and the log would otherwise carry over
        // from the case before.
        GroupScene t;
        t.Build(c.canToggle);
        t.Tap(0);
        t.Tap(0);
        EXPECT_EQ(t.group->SelectedIndex(), c.indexAfter) << "canToggle " << c.canToggle;
        EXPECT_EQ(t.log, c.events) << "canToggle " << c.canToggle;
        EXPECT_EQ(t.At(0)->StateName(), c.stateAfter) << "canToggle " << c.canToggle;
    }
}

TEST_F(GroupTest, PagesFollowTheSelection) {
    Build(false, true);
    group->Select(0);
    // Writes the pages' active flags into the same log, which pins them to the moment between the
    // two Select calls.
    for (auto& p : group->Pages()) log.push_back(p->name() + (p->activeSelf() ? " on" : " off"));
    group->Select(2);
    group->Unselect();
    // The old page is told before the new one, and both before the event: -P0, +P2, changed 2.
    // Unselect hides P2 but raises no SelectionChanged.
    EXPECT_EQ(log, (std::vector<std::string>{"+P0", "changed 0", "P0 on", "P1 off", "P2 off", "-P0", "+P2",
                                             "changed 2", "-P2"}));
    EXPECT_EQ(group->SelectedIndex(), -1);
    EXPECT_EQ(At(0)->StateName(), "Normal");
}

TEST_F(GroupTest, SelectOnStartAndChildrenAddedLater) {
    Engine::RectTransform* root = ui.Box("Group", {200, 150}, {400, 100});
    auto* group = root->gameObject().AddComponent<ButtonGroup>();
    group->selectOnStart = true;
    auto addButton = [&](int i) {
        Engine::RectTransform* b =
            Engine::Ui::CreateRect("B" + std::to_string(i), root, {0.5f, 0.5f}, {-100.0f + 100 * i, 0}, {60, 40});
        Engine::Ui::AddImage(*b, nullptr);
        b->gameObject().AddComponent<Button>();
        return b;
    };
    addButton(0);
    root->gameObject().SetActive(true);
    ui.Frames();
    // Button 0 is the only child at this point, so it is the one chosen on start.
    EXPECT_EQ(group->SelectedIndex(), 0);
    addButton(1);
    ui.Frames();
    ASSERT_EQ(group->Buttons().size(), 2u);
    ui.script.Tap(0, {200, 150}, 2);
    ui.Frames(4);
    EXPECT_EQ(group->SelectedIndex(), 1) << "a button added later is listened to";
    ui.world.Destroy(&group->Buttons()[1]->gameObject());
    ui.Frames(2);  // gone at the end of the first frame, noticed in the next
    EXPECT_EQ(group->Buttons().size(), 1u);
}

TEST_F(GroupTest, AGrowingSelectedButtonPushesItsNeighboursInATightLayout) {
    Engine::RectTransform* root = ui.Box("Group", {200, 150}, {400, 100});
    auto* layout = root->gameObject().AddComponent<Framework::Tight>();
    layout->type = Framework::Fitable::Type::Horizontal;
    layout->weights = {1, 1, 1};
    for (int i = 0; i < 3; ++i) {
        // All three start at the same spot, so the spacing seen later comes from the layout.
        Engine::RectTransform* b =
            Engine::Ui::CreateRect("B" + std::to_string(i), root, {0.5f, 0.5f}, {0, 0}, {60, 40});
        Engine::Ui::AddImage(*b, nullptr);
        b->gameObject().AddComponent<Button>();
    }
    auto* group = root->gameObject().AddComponent<ButtonGroup>();
    root->gameObject().SetActive(true);
    ui.Seconds(0.2);
    // The group finds the layout on its own object; nothing here assigns it.
    ASSERT_EQ(group->tight, layout);
    auto x = [&](int i) { return group->Buttons()[i]->GetComponent<Engine::RectTransform>()->anchoredPosition().x; };
    // Copied before the selection, because x reads the current position on each call.
    float left = x(0), right = x(2);
    EXPECT_NEAR(x(1) - left, right - x(1), 1e-3) << "equal slots";
    group->Select(1);
    // Gives the scale time to grow from 1 to 1.1. With a starting weight of 1 the middle slot then
    // counts 1.1 * 1 = 1.1, which moves the outer buttons apart.
    ui.Seconds(0.2);
    EXPECT_FLOAT_EQ(group->weights[1], 1.1f) << "the selected button's live scale times its weight";
    EXPECT_LT(x(0), left - 1);
    EXPECT_GT(x(2), right + 1);
}

}  // namespace

/*
 * Drives a MetaUI screen in a bare Engine::World and checks what reaches its label and the effects
 * pool. The fixture builds the pool first, then the screen with its cells, and links the two
 * before the screen is shown. The tests pick a mission by its zero-based index, step the world's
 * clock where a delay matters, and count busy pool instances to learn whether an effect is out.
 */
#include "game/screens/meta_ui.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "tests/support/test_support.h"

namespace {

// Two mission cells side by side, a banner label and an "Effects" pool with "MissionOpened" effects.
struct MetaUITest : ::testing::Test {
    MetaUITest() {
        // Created inactive, like the screen below, so that the pool's configuration is complete
        // before SetActive(true) wakes it.
        Engine::GameObject* poolGo = world.CreateObject("Effects", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        world.resources().Register("Tests/MissionOpened", {"MissionOpened", false, [](Engine::GameObject& go) {
                                                               go.AddComponent<Engine::RectTransform>();
                                                           }});
        pool->objectsConfigs.push_back(
            {"MissionOpened", world.resources().Find("Tests/MissionOpened"), 2, true, "Self", false});
        poolGo->SetActive(true);

        Engine::RectTransform* screen = Engine::RectTransform::Create(world, "Meta", nullptr, false);
        ui = screen->gameObject().AddComponent<Velorin::MetaUI>();
        // The order fixes the indices: mission 0 is the left cell, mission 1 the right one at
        // (150, 40), where the highlight test expects its effect.
        for (float x : {-150.0f, 150.0f}) {
            Engine::RectTransform* cell = Engine::RectTransform::Create(world, "Mission", screen, true);
            cell->SetAnchoredPosition({x, 40});
            ui->missionsItems.push_back(cell);
        }
        label = Engine::RectTransform::Create(world, "Name", screen, true)->gameObject().AddComponent<Engine::Label>();
        ui->missionNameLabel = label;
        ui->effects = pool;
        screen->gameObject().SetActive(true);
    }
    int Opened() const {
        int n = 0;
        for (auto* instance : pool->familyByName.at("MissionOpened").list) n += instance->IsBusy();
        return n;
    }

    Engine::World world;
    Framework::Pool* pool = nullptr;
    Velorin::MetaUI* ui = nullptr;
    Engine::Label* label = nullptr;
};

TEST_F(MetaUITest, ProposesNoMissionAndNamesTheSelectedOneBetweenItsBrackets) {
    EXPECT_EQ(ui->GetIndexToPlay(), -1);
    ui->SelectMission(1);
    // No language table in this world: the term stands in for its text.
    EXPECT_EQ(label->text, "<sprite=\"LeftBrunch\" index=0>Missions/Mission_2<sprite=\"RightBrunch\" index=0>");
    // Index 7 is past the two cells, so the label keeps the title of index 1, whose term counts
    // from one.
    ui->SelectMission(7);
    EXPECT_EQ(label->text, Velorin::MetaUI::MissionTitle("Missions/Mission_2")) << "no such cell: nothing changes";
}

TEST_F(MetaUITest, AHighlightPlacesTheEffectOnTheCellAfterItsDelayAndAnEnablingTakesItBack) {
    ui->HighlightMission(1);
    // Stops 0.1 s short of the delay; the 0.2 s step after it ends 0.1 s past it.
    Testing::StepSeconds(world, Velorin::MetaUI::kHighlightDelay - 0.1f, 1.0 / 60);
    EXPECT_EQ(Opened(), 0) << "not before the delay";
    Testing::StepSeconds(world, 0.2f, 1.0 / 60);
    ASSERT_EQ(Opened(), 1);
    Engine::GameObject* effect = nullptr;
    for (auto* instance : pool->familyByName.at("MissionOpened").list)
        if (instance->IsBusy()) effect = instance->go.Get();
    ASSERT_TRUE(effect);
    EXPECT_NEAR(effect->transform().position().x, 150, 1e-3);
    EXPECT_NEAR(effect->transform().position().y, 40, 1e-3);

    ui->HighlightMission(5);
    Testing::StepSeconds(world, 1, 1.0 / 60);
    // The one still counted is the effect of mission 1.
    EXPECT_EQ(Opened(), 1) << "a mission that is not there gets nothing";

    ui->gameObject().SetActive(false);
    ui->gameObject().SetActive(true);
    EXPECT_EQ(Opened(), 0) << "the screen shown again starts without the old highlight";
}

}  // namespace

/*
 * Checks a list row's wave: a highlight that blinks at once and a button that wobbles one frame
 * later. The row comes from a one-entry pool, because going back to the pool must also end a blink
 * that is under way. The game is paused from the start, so whatever still moves here runs on real
 * time.
 */
#include "game/item.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "framework/button.h"
#include "framework/pool.h"

namespace {

// A list entry with a button and a hidden highlight as its first child; the game is paused.
class ItemTest : public ::testing::Test {
protected:
    ItemTest() {
        auto* poolGo = world.CreateObject("List", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"Row", &row, 1, false, "Self", false});
        poolGo->SetActive(true);
        item = pool->Get<Velorin::Item>("Row");
        // With the time scale at 0, a blink timed on game time would never end, so the highlight
        // going out shows which clock it uses.
        world.time().timeScale = 0;
    }

    Engine::World world;
    Engine::Template row{"Row", true, [](Engine::GameObject& go) {
                             go.AddComponent<Engine::RectTransform>();
                             go.AddComponent<Framework::Button>();
                             go.AddComponent<Velorin::Item>();
                             // The highlight starts inactive and is the row's first child. The
                             // item finds it by that place, since nothing here assigns blinkGo.
                             Engine::RectTransform::Create(go.world(), "Highlight", go.GetComponent<Engine::RectTransform>(),
                                                           false);
                         }};
    Framework::Pool* pool = nullptr;
    Velorin::Item* item = nullptr;
};

TEST_F(ItemTest, AWaveJellifiesTheButtonAFrameLaterAndBlinksTheFirstChildOnRealTime) {
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->blinkGo, nullptr);
    item->Wave();
    EXPECT_TRUE(item->blinkGo->activeSelf());
    EXPECT_FALSE(item->button->CurrentJellyTask().has_value());
    world.Step(0.02);
    ASSERT_TRUE(item->button->CurrentJellyTask().has_value());
    EXPECT_EQ(item->button->CurrentJellyTask()->dir, 1);
    EXPECT_TRUE(item->blinkGo->activeSelf());
    // Together with the step above this makes 0.06 s, just past the blink's 0.05 s. After the
    // first 0.02 s the highlight had to be still on.
    world.Step(0.02, 2);
    EXPECT_FALSE(item->blinkGo->activeSelf()) << "0.05 s of real time";
}

TEST_F(ItemTest, AReturnEndsABlinkAndAWaveWithoutEffectsShowsNothing) {
    item->Wave();
    pool->Return(item);
    EXPECT_FALSE(item->blinkGo->activeSelf());
    // The result is not kept: the test goes on through item, counting on the pool's single entry
    // to be handed out again.
    pool->Get("Row");
    item->waveConfig = {false, false, 0.05f};
    item->Wave();
    world.Step(0.02);
    EXPECT_FALSE(item->blinkGo->activeSelf());
    EXPECT_FALSE(item->button->CurrentJellyTask().has_value());
}

}  // namespace

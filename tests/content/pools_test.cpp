// The "Effects" and "Messages" pools of the "System" scene, as the start-up scene registers them.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include "content/startup_scene.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/screens/message.h"
#include "game/screens/stopable_message.h"
#include "platform/localization.h"

namespace {

// Members are destroyed in reverse order, so localization goes before the world that holds a
// pointer to it; the destructor therefore clears the service first. For the same reason resources
// has to stay declared above localization, which is built from it.
struct PoolsTest : ::testing::Test {
    PoolsTest() {
        resources.SetAssetRoot(VELORIN_ASSETS_DIR);
        localization.Load();
        world.SetService(&localization);
        Content::RegisterSceneTemplates(world);
    }
    ~PoolsTest() override { world.ClearService(&localization); }
    // Gives null when the scene has no such template, which the tests assert on. The instance is
    // activated before its pool is handed out.
    Framework::Pool* Make(const char* name) {
        const Engine::Template* t = world.resources().Find(std::string("Prefabs/System/") + name);
        if (!t) return nullptr;
        Engine::GameObject* go = world.Instantiate(*t);
        go->SetActive(true);
        return go->GetComponent<Framework::Pool>();
    }
    void Seconds(double s) { Testing::StepSeconds(world, s, 1.0 / 60); }

    Engine::World world;
    Engine::Resources resources;
    Platform::Localization localization{resources};
};

// The bursts are still out after 0.2 s and must all be back after 1.4 s, without anyone returning
// them.
TEST_F(PoolsTest, EffectsAreGotByNameAndComeBackByThemselves) {
    Framework::Pool* effects = Make("Effects");
    ASSERT_NE(effects, nullptr);
    for (const char* family : {"Explosion", "PickUp", "Sparks", "GemHighlight"}) {
        auto* fx = effects->Get<Framework::Effect>(family);
        ASSERT_NE(fx, nullptr) << family;
        EXPECT_EQ(fx->ParticleSystems().size(), 1u) << family;
    }
    Seconds(0.2);
    EXPECT_TRUE(effects->IsGot("Explosion"));
    Seconds(1.2);
    EXPECT_FALSE(effects->IsGotAny()) << "every burst has died out and gone back";
    // Nothing is out here, so the loop takes one more than exist: with 1 produced it runs twice,
    // the first reuses that one and the second forces a new one.
    int produced = effects->GetProducedCount("Explosion");
    for (int i = 0; i <= produced; ++i) effects->Get("Explosion");
    EXPECT_EQ(effects->GetProducedCount("Explosion"), produced + 1) << "the family grows on demand";
}

// Go and Plasma leave on their own within 3 s. Drift is still out after the same time, and goes
// only once RestoreSpeed is called, within another 1.2 s.
TEST_F(PoolsTest, MessagesAreGotByNameAndStopableOnesWaitForTheirSender) {
    Framework::Pool* messages = Make("Messages");
    ASSERT_NE(messages, nullptr);
    auto* go = messages->Get<Velorin::Message>("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Text(), "Go!");
    auto* plasma = messages->Get<Velorin::Message>("Plasma");
    plasma->SetText("+12");
    EXPECT_EQ(plasma->Text(), "+12");
    auto* drift = messages->Get<Velorin::StopableMessage>("Drift");
    ASSERT_NE(drift, nullptr);
    Seconds(3);
    EXPECT_FALSE(messages->IsGot("Go"));
    EXPECT_FALSE(messages->IsGot("Plasma"));
    EXPECT_TRUE(messages->IsGot("Drift")) << "held while the drift lasts";
    drift->RestoreSpeed();
    Seconds(1.2);
    EXPECT_FALSE(messages->IsGot("Drift"));
}

}  // namespace

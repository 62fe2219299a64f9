// The rains' object templates, as a rain uses them: each flies at the rocket and ends on it.
#include "content/meteor_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "framework/pool.h"
#include "game/run/core.h"
#include "game/world/kit_effect.h"
#include "game/world/meteor.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/timer.h"

namespace {

using namespace Velorin;

// A new World and Physics for each kind keep the rocket, pool and subscriptions of one pass out of
// the next. The rain spawns a single meteor, which must hit the rocket, fade and go back to the
// pool.
TEST(MeteorTemplatesTest, EveryKindFliesAtTheRocketOnItsLayerAndEndsOnContact) {
    for (int k = 0; k < 10; ++k) {
        auto kind = static_cast<MeteorKind>(k);
        SCOPED_TRACE(std::string(ToString(kind)));
        Engine::World world;
        Engine::Physics physics(world);
        world.time().fixedDeltaTime = 1.0f / 60;
        Content::RegisterMeteorTemplates(world);

        auto* core = world.CreateObject("Core")->AddComponent<Core>();
        core->mission = world.CreateObject("Mission", &core->transform())->AddComponent<Mission>();
        Engine::GameObject* rocket = world.CreateObject("Rocket");
        rocket->AddComponent<Engine::CircleCollider>(0.5f)->SetLayer(Engine::PhysicsLayer::Rocket);
        core->rocketTask = std::make_shared<Core::RocketTask>();
        core->rocketTask->rocket = rocket;
        core->rocketTask->velocity = {0, 1, 0};

        // Created inactive so that the pool and the MeteorRain are both in place before
        // SetActive(true) starts them.
        Engine::GameObject* rainGo = world.CreateObject("Rain", &core->mission->transform(), false);
        Content::BuildRainPool(*rainGo, kind, 1);
        auto* rain = rainGo->AddComponent<MeteorRain>();
        rainGo->SetActive(true);
        Data::RainData data;
        data.range = 6;
        // The lists repeat a single value, so whichever entry is picked, the speed is 4 and the
        // angle 90.
        data.count = "1,1";
        data.delay = "1,1";
        data.velocity = "4,4,4,4";
        data.angle = "90,90,90,90";
        data.lifeTime = 10;
        rain->Init(data);
        rain->Restart();
        Meteor* got = nullptr;
        int returned = 0;
        // Subscribed before Play, because the first step must already bring the meteor that the
        // checks below dereference.
        rain->Got.Subscribe([&](Meteor* m) { got = m; });
        rain->Returned.Subscribe([&](Framework::Poolable*) { ++returned; });
        rain->Play(true);
        world.Step(1.0 / 60);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->Kind(), kind);
        EXPECT_EQ(got->circleCollider->layer(), LayerOf(kind));
        // The comparison works both ways: a mine without a timer fails, and so does another kind
        // that has one.
        EXPECT_EQ(got->timer != nullptr, kind == MeteorKind::Mine) << "mines count down";

        // 6 / 4 is 1.5 s of flight, and 120 steps of 1/60 are 2 s, which leaves half a second
        // spare.
        world.Step(1.0 / 60, 120);  // 6 units at 4 per second
        EXPECT_TRUE(got->Collided()) << "ended on the rocket";
        world.Step(1.0 / 60, 90);   // the trail fades
        EXPECT_EQ(returned, 1);
        rain->Play(false);
        // The objects go while the physics still exists; Physics is declared after World and so is
        // destroyed before it.
        world.DestroyAll();
    }
}

TEST(MeteorTemplatesTest, TheKitGlowTakesAColourOfItsOwnForEveryKit) {
    Engine::World world;
    Content::RegisterMeteorTemplates(world);
    Engine::GameObject* go = world.Instantiate(*world.resources().Find("Prefabs/Effects/KitGlow"));
    go->SetActive(true);
    auto* glow = go->GetComponent<KitEffect>();
    ASSERT_NE(glow->sparksPs, nullptr);
    ASSERT_NE(glow->shockwavePs, nullptr);
    std::vector<Engine::Color> seen;
    // Kinds 4 to 9 are set one after another on the same glow, so a call that left the previous
    // colour in place would be caught as a repeat.
    for (int k = 4; k < 10; ++k) {
        auto kind = static_cast<MeteorKind>(k);
        glow->SetMeteorKind(kind);
        Engine::Color c = glow->sparksPs->startColorMin;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << ToString(kind);
        EXPECT_EQ(c, glow->shockwavePs->startColorMax);
        seen.push_back(c);
    }
}

}  // namespace

/*
 * Checks that an area knows whether the rocket is inside it, using real colliders moved through
 * physics frames. The area listens to overlaps on the rocket layer, so tests move, add or switch
 * off circles and then ask Contains. A forced check leaves the answer marked as not valid until
 * physics has stepped again.
 */
#include <gtest/gtest.h>

#include "game/world/area.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::PhysicsLayer;

namespace {

class AreaTest : public WorldFixture {
protected:
    AreaTest() {
        Engine::GameObject* go = world.CreateObject("Area");
        go->AddComponent<Engine::CapsuleCollider>(5.0f, 30.0f);
        area = go->AddComponent<Area>();
        red = world.CreateObject("Red");
        area->redFieldGo = red;
    }
    Area* area;
    Engine::GameObject* red;
};

TEST_F(AreaTest, FollowsTheRocketInAndOut) {
    EXPECT_NE(area->capsuleCollider2D, nullptr);
    Engine::GameObject* rocket = Circle(world, "Rocket", {20, 0}, 0.5f, PhysicsLayer::Rocket);
    Engine::GameObject* asteroid = Circle(world, "Asteroid", {0, 0}, 0.5f, PhysicsLayer::Asteroid);
    Frames();
    EXPECT_FALSE(area->Contains());
    // The capsule reaches 15 units up from the origin. The circle of radius 0.5 is inside at 14
    // and wholly outside at 16, where its lowest point is 15.5.
    rocket->transform().SetLocalPosition({0, 14, 0});
    Frames();
    EXPECT_TRUE(area->Contains());
    asteroid->transform().SetLocalPosition({30, 0, 0});  // others come and go unheeded
    Frames();
    EXPECT_TRUE(area->Contains());
    rocket->transform().SetLocalPosition({0, 16, 0});
    Frames();
    EXPECT_FALSE(area->Contains());
}

TEST_F(AreaTest, InsideWhileAnyRocketColliderIs) {
    Engine::GameObject* skin = Circle(world, "Skin", {0, 0}, 0.5f, PhysicsLayer::Rocket);
    Engine::GameObject* collector = Circle(world, "Collector", {0, 0}, 2.0f, PhysicsLayer::Rocket);
    Frames();
    EXPECT_TRUE(area->Contains());
    skin->SetActive(false);  // the skin is replaced
    // No frame runs after the collider is switched off, so the area must learn of it at once and
    // still count the other one.
    EXPECT_TRUE(area->Contains());
    collector->SetActive(false);
    EXPECT_FALSE(area->Contains());
}

TEST_F(AreaTest, AForcedCheckIsUntrustedUntilTheNextPhysicsStep) {
    Frames();
    EXPECT_TRUE(area->IsValid());
    area->ForceContains();
    EXPECT_FALSE(area->IsValid());
    // Frames go on, but without game time there is no physics step to confirm the answer.
    world.time().timeScale = 0;  // paused: no step
    Frames(3);
    EXPECT_FALSE(area->IsValid());
    world.time().timeScale = 1;
    Frames();
    EXPECT_TRUE(area->IsValid());
}

TEST_F(AreaTest, ShowZoneSwitchesTheRedField) {
    area->ShowZone(false);
    EXPECT_FALSE(red->activeSelf());
    area->ShowZone(true);
    EXPECT_TRUE(red->activeSelf());
}

}  // namespace

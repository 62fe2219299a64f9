/*
 * Checks that FreeZones draws random points inside its circles or on their edges, reads and moves
 * the first two zones, and copes with having none. The helper Zones builds the set inactive and
 * activates it on request, so both the created and the not yet created state can be tested.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/world/free_zones.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

class FreeZonesTest : public WorldFixture {
protected:
    // Two zones: (10, 0) radius 2 with no offset, and (-5, 5) offset by (1, 0) radius 1 on a scaled object.
    FreeZones* Zones(bool active = true) {
        Engine::GameObject* go = world.CreateObject("Zones", nullptr, false);
        Circle(world, "First", {10, 0}, 2, Engine::PhysicsLayer::Default, &go->transform());
        Engine::GameObject* second =
            Circle(world, "Second", {-5, 5}, 1, Engine::PhysicsLayer::Default, &go->transform());
        // The scale must affect neither offset nor radius. The second circle is therefore centred
        // at (-5 + 1, 5) = (-4, 5) with radius 1.
        second->transform().SetLocalScale({3, 3, 1});
        second->GetComponent<Engine::CircleCollider>()->SetOffset({1, 0});
        auto* zones = go->AddComponent<FreeZones>();
        if (active) go->SetActive(true);
        return zones;
    }
};

TEST_F(FreeZonesTest, PointsFallInsideOrOnAZoneUnscaled) {
    FreeZones* zones = Zones();
    ASSERT_EQ(zones->colliders.size(), 2u);
    // Creation switches the zone objects off, yet their circles still serve for drawing points.
    for (auto* c : zones->colliders) EXPECT_FALSE(c->gameObject().activeSelf());
    int inFirst = 0, inSecond = 0;
    for (int i = 0; i < 400; ++i) {
        Vector3 p = zones->GetRandomPoint();
        Vector3 e = zones->GetRandomPointOnCircle();
        float d1 = Vector2::Distance(p.xy(), {10, 0}), d2 = Vector2::Distance(p.xy(), {-4, 5});
        ASSERT_TRUE(d1 <= 2 + 1e-5f || d2 <= 1 + 1e-5f) << p.x << "," << p.y;
        (d1 <= 2 + 1e-5f ? inFirst : inSecond)++;
        float e1 = Vector2::Distance(e.xy(), {10, 0}), e2 = Vector2::Distance(e.xy(), {-4, 5});
        ASSERT_TRUE(std::fabs(e1 - 2) < 1e-4f || std::fabs(e2 - 1) < 1e-4f) << e.x << "," << e.y;
    }
    // An even choice gives each zone about 200 of the 400 points. Choosing by area, 4 to 1, would
    // leave the second only about 80.
    EXPECT_GT(inFirst, 100);
    EXPECT_GT(inSecond, 100);
}

TEST_F(FreeZonesTest, FirstAndSecondPointsWorkBeforeCreationToo) {
    FreeZones* zones = Zones(false);
    EXPECT_EQ(zones->GetFirstPoint(), Vector2(10, 0));
    // This is the position of the zone's object, so the collider's offset of (1, 0) is not
    // included.
    EXPECT_EQ(zones->GetSecondPoint(), Vector2(-5, 5));
    zones->SetFirstPoint({3, 4});
    zones->SetSecondPoint({-1, -2});
    EXPECT_EQ(world.Find("Zones/First")->transform().position(), Vector3(3, 4, 0));
    EXPECT_EQ(zones->GetSecondPoint(), Vector2(-1, -2));
}

TEST_F(FreeZonesTest, AnEmptySetSaysSoAndGivesTheOrigin) {
    Engine::LogCapture log;
    auto* zones = world.CreateObject("Empty")->AddComponent<FreeZones>();
    EXPECT_EQ(zones->GetRandomPoint(), Vector3());
    EXPECT_EQ(zones->GetSecondPoint(), Vector2());
    // With no zones this write has nothing to move and must simply return.
    zones->SetFirstPoint({1, 1});
    EXPECT_TRUE(log.Contains("[FreeZones \"Empty\"] No zone to start in"));
    EXPECT_TRUE(log.Contains("[FreeZones \"Empty\"] No zone 2 (there are 0)"));
}

}  // namespace

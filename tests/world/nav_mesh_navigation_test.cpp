/*
 * Checks how a NavMesh sends the UFO after the rocket. The fixture wires the rocket, the UFO and a
 * navigation agent into the component. CreateMesh builds the surface, Restart parks the UFO far
 * away and places the agent opposite the rocket, and the frames after that move the agent and
 * carry the UFO along with it. Obstacles follow the same split: Restart places the static ones,
 * the frames the moving ones. Distances are compared with a tolerance, because the agent stands on
 * a sampled surface and not on the exact point.
 */
#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_agent.h"
#include "map_fixture.h"

using namespace Velorin;
using MapTest::MapFixture;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// How far Detour's surface may stand off a point: the agent radius at the border, the cell size inside.
constexpr float kSnap = 1.5f;

class ChaseTest : public MapFixture {
protected:
    // The agent's numbers set the limits used below: its radius of 0.5 widens the gap it keeps
    // from obstacles, and its stopping distance of 3 ends the chase short of the rocket. The
    // component's radius of 30 is how far from the centre Restart puts the agent.
    ChaseTest() {
        rocket = world.CreateObject("Rocket");
        ufo = world.CreateObject("Ufo");
        Engine::GameObject* agentGo = world.CreateObject("UfoAgent", &navMesh->transform());
        agent = agentGo->AddComponent<Engine::NavAgent>();
        agent->SetRadius(0.5f);
        agent->SetSpeed(8);
        agent->SetAcceleration(30);
        agent->SetStoppingDistance(3);
        navMesh->rocket = rocket;
        navMesh->ufo = ufo;
        navMesh->ufoAgent = agent;
        navMesh->radius = 30;
    }

    Engine::GameObject* rocket;
    Engine::GameObject* ufo;
    Engine::NavAgent* agent;
};

TEST_F(ChaseTest, RestartPutsTheUfoOutOfSightAndItsAgentOppositeTheRocketAtTheRadius) {
    ASSERT_TRUE(navMesh->CreateMesh());
    rocket->transform().SetPosition({12, 16, 0});
    navMesh->Restart();
    EXPECT_EQ(ufo->transform().position(), Vector3(0, 10000, 0));
    EXPECT_EQ(navMesh->rocketTarget->transform().position(), Vector3(12, 16, 0));
    // The rocket at (12, 16) is 20 from the centre in direction (0.6, 0.8), so the opposite point
    // at radius 30 is (-18, -24).
    Vector2 expected = Vector2{-0.6f, -0.8f} * 30;
    EXPECT_LT(Vector2::Distance(agent->position(), expected), kSnap) << agent->position().x << ", " << agent->position().y;

    // A rocket on the centre has no direction to reverse, so a fixed one, straight down, must
    // stand in for it.
    rocket->transform().SetPosition({0, 0, 0});
    navMesh->Restart();
    EXPECT_LT(Vector2::Distance(agent->position(), {0, -30}), kSnap) << "a rocket on the centre: from below";

    // The radius is read again at each Restart: after this call it is 6, and a rocket to the left
    // puts the agent 6 to the right.
    navMesh->SetUfoForVideo();
    EXPECT_FLOAT_EQ(navMesh->radius, 6);
    rocket->transform().SetPosition({-3, 0, 0});
    navMesh->Restart();
    EXPECT_LT(Vector2::Distance(agent->position(), {6, 0}), kSnap);
}

TEST_F(ChaseTest, StaticObstaclesStandOnTheirBodiesNamedAfterThemAndMovingOnesFollow) {
    Entity* sun = AddBody("Sun", {5, 5}, 3);
    Entity* comet = AddBody("Wanderer", {-5, 0}, 1, 0, 0, true);
    navMesh->Restart();
    auto* sunObstacle = navMesh->obstacleBundles[0].obstacle.Get();
    auto* cometObstacle = navMesh->obstacleBundles[1].obstacle.Get();
    EXPECT_EQ(sunObstacle->transform().position(), Vector3(5, 5, 0));
    EXPECT_EQ(sunObstacle->gameObject().name(), "Sun");
    EXPECT_EQ(cometObstacle->gameObject().name(), "Obstacle") << "a moving body's obstacle is left to the frames";

    // Both bodies move, but only the comet's obstacle may follow within the frames.
    sun->transform().SetPosition({8, 8, 0});
    comet->transform().SetPosition({-6, 2, 0});
    Frames();
    EXPECT_EQ(cometObstacle->transform().position(), Vector3(-6, 2, 0));
    EXPECT_EQ(sunObstacle->transform().position(), Vector3(5, 5, 0)) << "static until the next restart";
}

TEST_F(ChaseTest, TheUfoChasesTheRocketAroundAPlanetOnTheSurfaceCreateMeshBuilds) {
    AddBody("Sun", {0, 0}, 4);  // its obstacle has radius 5
    ASSERT_TRUE(navMesh->CreateMesh());
    Engine::Navigation* surface = navMesh->ScriptedMesh();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(Engine::Navigation::Of(world), surface);
    EXPECT_EQ(surface->surface().size, 60);

    rocket->transform().SetPosition({20, 0, 0});
    navMesh->Restart();
    // The surface has to have taken in the obstacles before the chase is timed, hence the frame
    // and the check.
    Frames();
    ASSERT_TRUE(surface->IsUpToDate());
    float closest = INFINITY;
    int frames = 0;
    for (; frames < 600; ++frames) {
        Frames();
        EXPECT_EQ(ufo->transform().position().xy(), agent->transform().position().xy()) << "the UFO stands on its agent";
        closest = std::min(closest, agent->position().Magnitude());
        // Arrival needs both nearness, the stopping distance of 3 plus 0.5 of slack, and near
        // standstill. Leaving here keeps the counter below 600, so 600 afterwards means it never
        // settled.
        if (Vector2::Distance(agent->position(), {20, 0}) <= 3.5f && agent->velocity().Magnitude() < 0.05f) break;
    }
    EXPECT_LT(frames, 600) << "it reached the rocket: " << agent->position().x << ", " << agent->position().y;
    // The obstacle's radius of 5 plus the agent's 0.5 makes 5.5 the nearest a centre may pass;
    // 0.75 is allowed for the surface's coarseness.
    EXPECT_GT(closest, 5.5f - 0.75f) << "around the planet, not through it";
    EXPECT_GT(Vector2::Distance(agent->position(), {20, 0}), 1.0f) << "it stops short, braking from its stopping distance";

    // The rocket moves on: the target follows it.
    rocket->transform().SetPosition({20, 20, 0});
    for (int i = 0; i < 300 && Vector2::Distance(agent->position(), {20, 20}) > 3.5f; ++i) Frames();
    EXPECT_LE(Vector2::Distance(agent->position(), {20, 20}), 3.5f);
}

TEST_F(ChaseTest, AnInactiveUfoIsNotMovedAndASecondSurfaceIsRefused) {
    ASSERT_TRUE(navMesh->CreateMesh());
    rocket->transform().SetPosition({10, 0, 0});
    navMesh->Restart();
    // With the UFO inactive the frames must leave it at the parking spot Restart gave it.
    ufo->SetActive(false);
    Frames(30);
    EXPECT_EQ(ufo->transform().position(), Vector3(0, 10000, 0));
    ASSERT_TRUE(navMesh->CreateMesh()) << "its own is rebuilt";

    Engine::World other;
    // This surface is installed before the component asks for one, so CreateMesh must fail and
    // leave the installed one in place.
    Engine::Navigation installed(other, {});
    auto* second = other.CreateObject("Navigation")->AddComponent<NavMesh>();
    Engine::LogCapture log;
    EXPECT_FALSE(second->CreateMesh());
    EXPECT_TRUE(log.ContainsError("[NavMesh] The world has a navigation surface already"));
    EXPECT_EQ(Engine::Navigation::Of(other), &installed);
}

}  // namespace

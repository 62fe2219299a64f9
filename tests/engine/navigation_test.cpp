/*
 * Checks path finding and walking on a square surface with round obstacles. The fixture makes a
 * world and a navigation service on it; agents and obstacles are components on ordinary objects,
 * and stepping the world updates the mesh, plans paths and moves the agent. Since walking takes
 * many frames, tests mostly step until a condition holds and then check positions and distances
 * with some room for the coarse mesh. Cases that need another surface or many obstacles build
 * their own world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"

using namespace Engine;

namespace {

constexpr double kFrame = 1.0 / 60;
// How far the mesh may let the agent's centre into an obstacle grown by its radius: the outline is
// rasterized to cells and simplified.
constexpr float kOutline = 0.75f;

// The square is centred on the origin and reaches 30 units each way. At 0.5 a cell it is 120 cells
// wide, and a tile of 48 cells covers 24 units.
NavSurface Square() {
    NavSurface s;
    s.size = 60;
    s.cellSize = 0.5f;
    s.maxAgentRadius = 1;
    s.tileCells = 48;
    return s;
}

class NavigationTest : public ::testing::Test {
protected:
    static constexpr float kRadius = 0.5f, kSpeed = 5, kAcceleration = 20;

    // The height of 3 lies off the navigation plane; tests use it to see that walking and warping
    // change only x and y.
    NavAgent* Agent(Vector2 at) {
        GameObject* go = world.CreateObject("Ufo");
        go->transform().SetPosition({at.x, at.y, 3});
        NavAgent* a = go->AddComponent<NavAgent>();
        a->SetRadius(kRadius);
        a->SetSpeed(kSpeed);
        a->SetAcceleration(kAcceleration);
        return a;
    }
    GameObject* Obstacle(const std::string& name, Vector2 at, float radius) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(Vector3(at));
        go->AddComponent<NavObstacle>(radius);
        return go;
    }
    // Frames until the predicate holds (checked after each frame), at most max; the frames run.
    int RunUntil(const std::function<bool()>& done, int max = 1200) {
        // Returns the number of frames run, counted from 1, or -1 when the limit is reached, so
        // callers assert a result above 0. The default of 1200 frames is 20 seconds.
        for (int i = 1; i <= max; ++i) {
            world.Step(kFrame);
            if (done()) return i;
        }
        return -1;
    }
    // Also true for an agent that has not set off yet, which is why callers pair it with a
    // condition on the position.
    static bool Still(const NavAgent* a) { return a->velocity().Magnitude() < 0.01f; }

    World world;
    Navigation navigation{world, Square()};
};

TEST_F(NavigationTest, ReachesAGoalAroundAnObstacleWithinItsSpeedAndAcceleration) {
    ASSERT_TRUE(navigation.IsBuilt());
    Obstacle("Planet", {0, 0}, 5);
    NavAgent* a = Agent({-20, 0});
    // Lets the mesh take in the obstacle before a path is asked for.
    world.Step(kFrame);
    ASSERT_TRUE(navigation.IsUpToDate());
    a->SetDestination({20, 0});
    float closest = INFINITY, widest = 0, fastest = 0, sharpest = 0;
    Vector2 before = a->velocity();
    int frames = RunUntil([&] {
        Vector2 p = a->position();
        closest = std::min(closest, p.Magnitude());
        widest = std::max(widest, std::fabs(p.y));
        fastest = std::max(fastest, a->velocity().Magnitude());
        // The length of the difference of the two velocities is measured, so turning counts as
        // acceleration as well as speeding up.
        sharpest = std::max(sharpest, (a->velocity() - before).Magnitude());
        before = a->velocity();
        return Vector2::Distance(p, {20, 0}) < 0.3f && Still(a);
    });
    ASSERT_GT(frames, 0) << "stuck at " << a->position().x << ", " << a->position().y;
    // The bound is 5 + 0.5 - 0.75 = 4.75 from the obstacle's centre.
    EXPECT_GE(closest, 5 + kRadius - kOutline);
    EXPECT_GT(widest, 5.0f) << "it went round, not through";
    EXPECT_LE(fastest, kSpeed * 1.01f);
    // At 20 units per second squared, a frame may change the velocity by 0.333, plus one percent.
    EXPECT_LE(sharpest, kAcceleration * kFrame * 1.01f);
    EXPECT_EQ(a->transform().position(), (Vector3{a->position().x, a->position().y, 3})) << "its object follows";
    EXPECT_LT(a->remainingDistance(), 0.3f);
}

TEST_F(NavigationTest, StopsWithinItsStoppingDistanceAndWalksOnWhenTheDestinationMovesAway) {
    NavAgent* a = Agent({-20, 0});
    a->SetStoppingDistance(4);
    a->SetDestination({10, 0});
    // The way needed to stop from full speed, 25 / 40 = 0.625. The agent should therefore come to
    // rest between 3.175 and 4 units from the destination.
    float braking = kSpeed * kSpeed / (2 * kAcceleration);
    ASSERT_GT(RunUntil([&] { return a->position().x > 0 && Still(a); }), 0);
    float d = Vector2::Distance(a->position(), {10, 0});
    EXPECT_LE(d, 4.0f);
    EXPECT_GE(d, 4.0f - braking - 0.2f) << "it brakes once within the distance, it does not walk on";

    // A nudge of the destination within the margin leaves it standing.
    a->SetDestination({10.2f, 0});
    world.Step(kFrame, 30);
    EXPECT_TRUE(Still(a));
    EXPECT_NEAR(Vector2::Distance(a->position(), {10, 0}), d, 0.01f);

    a->SetDestination({25, 0});
    // The agent is still standing near x = 6 when the destination changes. The position has to
    // pass at least 13, so the rest before it sets off does not end the wait.
    ASSERT_GT(RunUntil([&] { return a->position().x > d + 10 && Still(a); }), 0);
    EXPECT_LE(Vector2::Distance(a->position(), {25, 0}), 4.0f);
}

TEST_F(NavigationTest, ReplansWhenAnObstacleMovesIntoItsWayAndWhenOneLeaves) {
    GameObject* rock = Obstacle("Rock", {0, 20}, 4);
    NavAgent* a = Agent({-25, 0});
    a->SetDestination({25, 0});
    // By now the agent is walking on a path planned without the rock, which is then put in its
    // way.
    ASSERT_GT(RunUntil([&] { return a->position().x > -12; }), 0);
    float straight = a->remainingDistance();
    rock->transform().SetPosition({0, 0, 0});
    float closest = INFINITY;
    int frames = RunUntil([&] {
        closest = std::min(closest, a->position().Magnitude());
        return Vector2::Distance(a->position(), {25, 0}) < 0.3f && Still(a);
    });
    ASSERT_GT(frames, 0);
    EXPECT_GE(closest, 4 + kRadius - kOutline);

    // Back again through the rock, which then goes away: the path becomes straight.
    a->SetDestination({-25, 0});
    world.Step(kFrame, 3);
    float around = a->remainingDistance();
    // The ends are about 50 apart, and the shortest way round a circle of 4 + 0.5 is about 50.8,
    // so more than 50.2 means a detour. Once the rock is gone the distance must fall by over 0.5.
    EXPECT_GT(around, 50.2f);
    rock->SetActive(false);
    world.Step(kFrame, 3);
    EXPECT_TRUE(navigation.IsUpToDate());
    EXPECT_LT(a->remainingDistance(), around - 0.5f);
    EXPECT_NEAR(a->remainingDistance(), Vector2::Distance(a->position(), {-25, 0}), 0.05f);
    EXPECT_GT(straight, 0);
}

TEST_F(NavigationTest, ADestinationInsideAnObstacleIsItsNearestEdge) {
    Obstacle("Planet", {0, 0}, 3);
    NavAgent* a = Agent({-15, 0});
    world.Step(kFrame);
    Vector2 edge = navigation.NearestWalkable({0.5f, 0.2f});
    EXPECT_NEAR(edge.Magnitude(), 3 + kRadius, kOutline);
    EXPECT_GT(edge.x, 0) << "the nearest side";
    a->SetDestination({0.5f, 0.2f});
    // The edge lies on the far side, so the agent has to walk round the obstacle. The limit of -5
    // rules out its rest at the start.
    ASSERT_GT(RunUntil([&] { return Still(a) && a->position().x > -5; }), 0);
    EXPECT_LT(Vector2::Distance(a->position(), edge), 0.3f);
    EXPECT_LT(a->remainingDistance(), 0.3f);
}

TEST_F(NavigationTest, WarpingOrMovingItsObjectPutsTheAgentThere) {
    NavAgent* a = Agent({0, 0});
    world.Step(kFrame);
    a->Warp({10, 10});
    EXPECT_EQ(a->position(), (Vector2{10, 10}));
    EXPECT_EQ(a->transform().position(), (Vector3{10, 10, 3}));
    a->transform().SetPosition({-5, 5, 3});
    // A change made through the transform is picked up at the next step, whereas Warp above takes
    // effect at once.
    world.Step(kFrame);
    EXPECT_LT(Vector2::Distance(a->position(), {-5, 5}), 0.01f);
    // Off the square: onto the walkable area, which stops the agent's maximum radius short of the border.
    a->Warp({100, 0});
    EXPECT_NEAR(a->position().x, 30 - 1, 0.3f);
    EXPECT_LE(a->position().x, 30 - 1 + 0.01f);
    a->Warp({-10, -10});
    a->SetDestination({10, -10});
    world.time().timeScale = 0;
    world.Step(kFrame, 30);
    EXPECT_EQ(a->position(), (Vector2{-10, -10})) << "no walking while paused";
    world.time().timeScale = 1;
    world.Step(kFrame, 30);
    // In half a second the agent covers 0.625 while speeding up for 0.25 s and 1.25 at full speed,
    // which brings it to about -8.1.
    EXPECT_GT(a->position().x, -9.0f);
}

TEST(NavigationService, ManyMovingObstaclesAllReachTheMeshThroughTheTileCachesSmallQueues) {
    // Small tiles and sixty obstacles moving together: their requests (a removal and an addition each) and
    // the tiles they touch overflow what the tile cache takes at once, so they go in batches.
    LogCapture log;
    World world;
    NavSurface s = Square();
    s.tileCells = 10;
    Navigation navigation(world, s);
    std::vector<GameObject*> rocks;
    std::vector<Vector2> starts;
    for (int i = 0; i < 60; ++i) {
        GameObject* go = world.CreateObject("Rock" + std::to_string(i));
        // Ten columns and six rows, 5 units apart; the integer division i / 10 gives the row.
        starts.push_back({-25.0f + (i % 10) * 5, -25.0f + (i / 10) * 5});
        go->transform().SetPosition(Vector3(starts.back()));
        go->AddComponent<NavObstacle>(1.0f);
        rocks.push_back(go);
    }
    world.Step(kFrame);
    for (int f = 0; f < 10; ++f) {
        // Ten such moves shift each rock by 2.5 on both axes, about 3.54 in all. That is more than
        // its grown radius of 2, so the starting points must become walkable again.
        for (GameObject* r : rocks) r->transform().SetPosition(r->transform().position() + Vector3{0.25f, 0.25f, 0});
        world.Step(kFrame);
    }
    // Requests left over from the moves are worked off in later frames; the limit keeps a stalled
    // queue from hanging the test.
    for (int f = 0; f < 600 && !navigation.IsUpToDate(); ++f) world.Step(kFrame);
    ASSERT_TRUE(navigation.IsUpToDate());
    for (size_t i = 0; i < rocks.size(); ++i) {
        SCOPED_TRACE(rocks[i]->name());
        Vector2 now = rocks[i]->transform().position().xy();
        // Grown by the maximum radius, as there is no agent.
        EXPECT_GE(Vector2::Distance(navigation.NearestWalkable(now), now), 1 + 1 - kOutline) << "stands there";
        EXPECT_LT(Vector2::Distance(navigation.NearestWalkable(starts[i]), starts[i]), 0.01f) << "left from there";
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

TEST_F(NavigationTest, OneAgentOnly) {
    LogCapture log;
    Agent({0, 0});
    // The second agent is still created as a component, but the service does not take it on and
    // logs an error.
    NavAgent* second = Agent({5, 5});
    EXPECT_FALSE(second->IsTracked());
    EXPECT_TRUE(log.ContainsError("[Navigation] One agent only"));
}

TEST(NavigationService, ASurfaceThatCannotBeBuiltIsLoggedAndItsAgentStands) {
    LogCapture log;
    World world;
    NavSurface bad = Square();
    bad.tileCells = 250;  // with its border over 255 cells
    Navigation navigation(world, bad);
    EXPECT_FALSE(navigation.IsBuilt());
    EXPECT_TRUE(log.ContainsError("[Navigation] Cannot build the surface"));
    GameObject* go = world.CreateObject("Ufo");
    NavAgent* a = go->AddComponent<NavAgent>();
    a->SetDestination({10, 0});
    world.Step(kFrame, 10);
    EXPECT_EQ(a->position(), (Vector2{0, 0}));
    a->Warp({3, 4});
    // Without a mesh there is nothing to clamp to, so the position is taken as given and the
    // object follows.
    EXPECT_EQ(a->position(), (Vector2{3, 4}));
    EXPECT_EQ(go->transform().position(), (Vector3{3, 4, 0}));
}

}  // namespace

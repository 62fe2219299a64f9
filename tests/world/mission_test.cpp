/*
 * Builds a small Mission tree by hand and checks what the mission gathers from it and how it acts
 * on those parts: score, restart, layouts, places for plasma bunches and the debug-like toggles.
 * The mission is activated last and collects its bodies, area, background, loader and rains from
 * its children at that point. Two fakes stand in for the loader and the rain and record the calls
 * that reach them. Bunch placement rests on plain geometry: the discs of the bodies, the other
 * bunches and one surrounding circle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "game/world/area.h"
#include "game/world/free_zones.h"
#include "game/world/mission.h"
#include "game/world/mission_rain.h"
#include "game/world/plasma_bunch.h"
#include "game/world/shuffle_loader.h"
#include "game/world/space.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::Vector3;

namespace {

// Both a component and a ShuffleLoader, so the mission can find it in the tree through the
// interface. It keeps the arguments in call order and loads nothing.
struct FakeLoader : Engine::Component, ShuffleLoader {
    std::vector<std::pair<int32_t, TutorialSteps>> loads;
    void LoadShuffle(int32_t gen, TutorialSteps step) override { loads.emplace_back(gen, step); }
    int32_t GetShuffleConfigsCount() const override { return 3; }
};

// Counts restarts, which shows whether the mission passed the call on or skipped an inactive rain.
struct FakeRain : Engine::Component, MissionRain {
    int restarts = 0;
    void Restart() override { ++restarts; }
};

// A mission with three bodies carrying plasma belts of 20, 20 and 12, a start zone, a target, an area, a
// background, a loader, a rain and a bunch circle of radius 10 at the origin.
class MissionTest : public WorldFixture {
protected:
    MissionTest() {
        // Stays inactive while the tree is built; otherwise the mission could wake before its
        // parts exist.
        root = world.CreateObject("Mission", nullptr, false);
        Engine::Transform* r = &root->transform();
        struct Body {
            const char* name;
            Engine::Vector2 at;
            int count;
        };
        for (Body b : {Body{"A", {5, 0}, 20}, Body{"B", {-5, 0}, 20}, Body{"C", {0, 6}, 12}}) {
            // The body's disc has radius 2 and its proximity ring, set next, radius 4. The
            // placement test depends on the difference.
            Entity* e = MakeBody(world, b.name, b.at, 2, r);
            e->proximityRadius = 4;
            MakeBelt<PlasmaBelt>(world, e->transform(), b.count, 3);
            MakeBelt<AsteroidBelt, AsteroidParticle>(world, e->transform(), 2, 3.5f, "Asteroids");
            e->gameObject().SetActive(true);
            bodies.push_back(e);
        }
        Engine::GameObject* zones = world.CreateObject("Zones", r);
        Circle(world, "Zone", {0, -8}, 1, Engine::PhysicsLayer::Default, &zones->transform());
        zones->AddComponent<FreeZones>();
        Engine::GameObject* to = world.CreateObject("To", r);
        to->transform().SetLocalPosition({0, 20, 0});
        Engine::GameObject* areaGo = world.CreateObject("Area", r);
        areaGo->AddComponent<Engine::CapsuleCollider>(30.0f, 60.0f);
        areaGo->AddComponent<Area>();
        space = world.CreateObject("Space", r)->AddComponent<Space>();
        loader = world.CreateObject("NavMesh", r)->AddComponent<FakeLoader>();
        rain = world.CreateObject("Rain", r)->AddComponent<FakeRain>();
        Engine::GameObject* circle = Circle(world, "Bunches", {}, 10, Engine::PhysicsLayer::Default, r);
        mission = root->AddComponent<Mission>();
        // Both references are set by hand and have to be there before the root is activated.
        mission->to = to;
        mission->bunchesAreaCollider = circle->GetComponent<Engine::CircleCollider>();
        root->SetActive(true);
        // The circle serves as a measure of the allowed area, not as an obstacle, so it can be
        // switched off and still be read.
        circle->SetActive(false);
    }

    // A bunch of collider radius r at p (not pooled).
    PlasmaBunch* Bunch(Engine::Vector2 p, float r) {
        Engine::GameObject* go = world.CreateObject("Bunch", nullptr, false);
        go->transform().SetLocalPosition(Vector3(p));
        go->AddComponent<Engine::CircleCollider>(r);
        auto* b = go->AddComponent<PlasmaBunch>();
        go->SetActive(true);
        return b;
    }

    Engine::GameObject* root;
    std::vector<Entity*> bodies;
    Mission* mission;
    Space* space;
    FakeLoader* loader;
    FakeRain* rain;
};

TEST_F(MissionTest, CreationFindsItsParts) {
    EXPECT_EQ(mission->Entities(), bodies);
    EXPECT_NE(mission->GetArea(), nullptr);
    EXPECT_EQ(mission->GetSpace(), space);
    EXPECT_EQ(mission->GetNavMesh(), loader);
    ASSERT_EQ(mission->MeteorRains().size(), 1u);
    EXPECT_EQ(mission->MeteorRains()[0], rain);
    // -1 stands for no layout loaded yet.
    EXPECT_EQ(mission->ShuffleGen(), -1);
    EXPECT_EQ(mission->GetToPosition(), Vector3(0, 20, 0));
    // The start position is drawn anew on each call, so several draws are checked against the zone
    // of radius 1 around (0, -8).
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(Engine::Vector2::Distance(mission->GetStartPosition().xy(), {0, -8}), 1.0001f);
}

TEST_F(MissionTest, MaxScoreCountsTheConfiguredPlasmaEvenWhenHalfIsCollected) {
    // 20 + 20 + 12, the counts the belts were configured with.
    EXPECT_EQ(mission->GetMaxScore(), 52);
    for (Entity* e : bodies)
        for (size_t i = 0; i < e->PlasmaBelts[0]->particles.size(); i += 2)
            e->PlasmaBelts[0]->particles[i]->gameObject().SetActive(false);
    EXPECT_EQ(mission->GetMaxScore(), 52);
    EXPECT_EQ(mission->maxScore, 52);
}

TEST_F(MissionTest, RestartLeavesAnInactiveBodyAndRainAloneButRemembersIt) {
    // Moves the bodies before remembering, so a restart that used the positions from creation
    // would fail: A has to come back to (6, 1) and not to (5, 0).
    for (Entity* e : bodies)
        e->transform().SetLocalPosition(e->transform().localPosition() + Vector3(1, 1, 0));
    mission->RememberInitState();
    Entity* sleeping = bodies[1];
    sleeping->gameObject().SetActive(false);
    for (Entity* e : bodies) {
        e->transform().SetLocalPosition({50, 50, 0});
        e->PlasmaBelts[0]->particles[0]->gameObject().SetActive(false);
    }
    mission->Restart();
    EXPECT_EQ(bodies[0]->transform().localPosition(), Vector3(6, 1, 0));
    EXPECT_TRUE(bodies[0]->PlasmaBelts[0]->particles[0]->gameObject().activeSelf());
    EXPECT_EQ(sleeping->transform().localPosition(), Vector3(50, 50, 0));
    EXPECT_FALSE(sleeping->PlasmaBelts[0]->particles[0]->gameObject().activeSelf());
    EXPECT_EQ(rain->restarts, 1);

    rain->gameObject().SetActive(false);
    // Awake again, it is put back by the next restart to (-4, 1), which shows that its remembered
    // state survived the one that skipped it.
    sleeping->gameObject().SetActive(true);
    mission->Restart();
    EXPECT_EQ(sleeping->transform().localPosition(), Vector3(-4, 1, 0));
    EXPECT_EQ(rain->restarts, 1);
}

TEST_F(MissionTest, LoadShuffleRecordsTheNumberAndDelegates) {
    mission->LoadShuffle(2, TutorialSteps::None);
    // 100 lies beyond the three layouts the loader reports; the mission passes it on unchanged and
    // leaves the range to the loader.
    mission->LoadShuffle(100, TutorialSteps::Forsage);
    EXPECT_EQ(mission->ShuffleGen(), 100);
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->loads[0], std::make_pair(2, TutorialSteps::None));
    EXPECT_EQ(loader->loads[1], std::make_pair(100, TutorialSteps::Forsage));

    Engine::LogCapture log;
    mission->navMesh = nullptr;
    mission->LoadShuffle(1, TutorialSteps::None);
    // The number is recorded even without a loader; the lack of one is logged and does not crash.
    EXPECT_EQ(mission->ShuffleGen(), 1);
    EXPECT_TRUE(log.Contains("[Mission] No layout loader for layout 1"));
}

TEST_F(MissionTest, ABunchMustClearEveryDiscButMayLieOverARing) {
    PlasmaBunch* fresh = Bunch({0, 0}, 1);
    PlasmaBunch* other = Bunch({0, -5}, 1.5f);
    // The null entry checks that a handle without a bunch is skipped.
    std::vector<Engine::Handle<PlasmaBunch>> others{other, nullptr};
    struct Case {
        const char* name;
        Vector3 p;
        bool good;
    };
    // Body A at (5, 0) has disc 2 and ring 4; the new bunch's radius is 1.
    for (Case c : {Case{"exactly r + bodyRadius from a disc", {2, 0, 0}, false},
                   Case{"just beyond it, over the ring", {1.99f, 0, 0}, true},
                   Case{"touching the disc", {2.5f, 0, 0}, false},
                   Case{"exactly r + r' from another bunch", {0, -2.5f, 0}, false},
                   Case{"clear of the other bunch", {0, -2.4f, 0}, true}, Case{"at R - r", {-9, 0, 0}, true},
                   Case{"past R - r", {-9.01f, 0, 0}, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mission->PlasmaBunchGoodPosition(c.p, *fresh, others), c.good);
    }
    // The bunch in the list itself does not count against its own place.
    std::vector<Engine::Handle<PlasmaBunch>> self{fresh};
    // Its own place is 1 away, less than the 2 that two bunches of radius 1 need, so this would
    // fail if it counted itself.
    EXPECT_TRUE(mission->PlasmaBunchGoodPosition({0, -1, 0}, *fresh, self));

    // A body counts whether active or not.
    bodies[0]->gameObject().SetActive(false);
    // The other bodies and the bunch are far enough from this point, so a refusal can come from
    // the inactive A alone.
    EXPECT_FALSE(mission->PlasmaBunchGoodPosition({2.5f, 0, 0}, *fresh, others));
}

TEST_F(MissionTest, ANewBunchPositionIsAGoodOneOrTheLeastCrowdedAfterABoundedSearch) {
    PlasmaBunch* fresh = Bunch({0, 0}, 1);
    std::vector<Engine::Handle<PlasmaBunch>> placed;
    for (int i = 0; i < 5; ++i) {
        // Each place found joins the list, so the next search has to avoid it as well.
        Vector3 p = mission->GetBunchNewPosition(*fresh, placed);
        EXPECT_TRUE(mission->PlasmaBunchGoodPosition(p, *fresh, placed)) << i;
        placed.push_back(Bunch(p.xy(), 1));
    }

    Engine::LogCapture log;
    // To stay inside the circle its centre may lie at most 0.5 from the middle, but clearing A
    // would take more than 9.5 + 2 = 11.5.
    PlasmaBunch* huge = Bunch({0, 0}, 9.5f);  // no place inside clears every disc
    Vector3 p = mission->GetBunchNewPosition(*huge, {});
    EXPECT_TRUE(log.Contains("[Mission] No room for a new plasma bunch after 1000 draws"));
    // The fallback gives up clearing the discs but still returns a point within the circle.
    EXPECT_LE(p.xy().Magnitude(), 10);
}

TEST_F(MissionTest, TogglesFlipAndTwiceRestore) {
    auto rotating = [&] {
        std::vector<bool> r;
        for (Entity* e : bodies) r.push_back(e->PlasmaBelts[0]->Rotate());
        return r;
    };
    // Starting from mixed states tells a flip of each belt apart from switching all of them off.
    bodies[1]->PlasmaBelts[0]->SetRotate(true);
    auto before = rotating();
    mission->DisableRotations();
    EXPECT_EQ(rotating(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(bodies[0]->AsteroidBelts[0]->Rotate());
    mission->DisableRotations();
    EXPECT_EQ(rotating(), before);

    // One particle of each sort on the same body shows that the two toggles do not touch each
    // other's belts.
    Particle* asteroid = bodies[2]->AsteroidBelts[0]->particles[0];
    Particle* plasma = bodies[2]->PlasmaBelts[0]->particles[0];
    mission->DisableAsteroids();
    EXPECT_FALSE(asteroid->gameObject().activeSelf());
    EXPECT_TRUE(plasma->gameObject().activeSelf());
    mission->DisablePlasma();
    EXPECT_FALSE(plasma->gameObject().activeSelf());
    // Undone in the order they were made and not in reverse, since each toggle keeps to its own
    // objects.
    mission->DisableAsteroids();
    mission->DisablePlasma();
    EXPECT_TRUE(asteroid->gameObject().activeSelf());
    EXPECT_TRUE(plasma->gameObject().activeSelf());

    mission->DisableMeteorRains();
    EXPECT_FALSE(rain->gameObject().activeSelf());
    mission->DisableMeteorRains();
    EXPECT_TRUE(rain->gameObject().activeSelf());

    Engine::GameObject* stars = world.CreateObject("Stars", &space->transform());
    // The stars have to be in the background's list; being its child is not what the toggle goes
    // by here.
    space->stars.push_back(stars);
    mission->DisableStars();
    EXPECT_FALSE(stars->activeSelf());
    mission->DisableStars();
    EXPECT_TRUE(stars->activeSelf());
}

}  // namespace

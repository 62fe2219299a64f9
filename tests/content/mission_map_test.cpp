// The mission map as the run and the world's parts use it: where each part finds the others, its plasma
// against the balance, the shipped layouts, and the world viewer that shows it all alive.
#include "content/mission_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "content/sprite_sets.h"
#include "content/world_scene.h"
#include "engine/engine.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/action_camera.h"
#include "game/world/area.h"
#include "game/world/bullet.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle_belt.h"
#include "game/world/plasma_bunch.h"
#include "game/world/shuffle.h"
#include "game/world/space.h"
#include "game/world/ufo.h"
#include "tests/support/test_support.h"

namespace {

using namespace Velorin;
using Engine::Vector2;

// EXPECT_TRUE is used because the ASSERT macros of GoogleTest need a function that returns void. A
// file that does not parse marks the test as failed, yet the balance is still returned and the
// fixture goes on building with it.
std::shared_ptr<const Data::BalanceData> ShippedBalance() {
    auto balance = std::make_shared<Data::BalanceData>();
    std::string error;
    EXPECT_TRUE(Data::FromJson(Testing::ReadAll(std::filesystem::path(VELORIN_ASSETS_DIR) / "balance" / "balance.json"), *balance,
                               error))
        << error;
    return balance;
}

// The farthest a body's disc, ring or belts reach from its centre.
float Reach(const Entity& e) {
    // The ring is the starting value and a belt can only raise it. With a ring of 1.5 and a belt
    // of radius 2, the belt counts as 2 * 1.03 = 2.06 and that is the result; a body without belts
    // gives its ring.
    float reach = e.ProximityRadius();
    // The three lists are copied into vectors of one type so that a single loop can walk them. The
    // copies hold plain pointers, and the belts still belong to the body.
    for (const auto& belts : {std::vector<ParticleBelt*>(e.PlasmaBelts.begin(), e.PlasmaBelts.end()),
                              std::vector<ParticleBelt*>(e.AsteroidBelts.begin(), e.AsteroidBelts.end()),
                              std::vector<ParticleBelt*>(e.FuelBelts.begin(), e.FuelBelts.end())})
        for (const ParticleBelt* b : belts) reach = std::max(reach, b->Radius() * 1.03f);
    return reach;
}

// Builds the shipped map under a Core for each test. Members are initialised in the order they are
// declared, before the constructor body runs: the world, then the physics that refers to it, then
// the balance that the body hands out. Moving them changes that order.
class MissionMapTest : public ::testing::Test {
protected:
    MissionMapTest() {
        world.time().fixedDeltaTime = 1.0f / 60;
        world.resources().SetAssetRoot(VELORIN_ASSETS_DIR);
        // The pictures of "Planets" are built before the map, whose bodies are expected to have a
        // sprite and whose layouts name pictures from this set.
        Content::BuildSpriteSet(*world.CreateObject("Planets"), "Planets");
        // The core stays inactive while the map is put together beneath it. SetActive(true) comes
        // last, when the nav mesh and the mission both have their balance.
        coreGo = world.CreateObject("Core", nullptr, false);
        core = coreGo->AddComponent<Core>();
        map = Content::BuildMissionMap(*coreGo);
        mission = map->GetComponent<Mission>();
        // The argument true lets the search reach inactive objects. The nav mesh needs it, as its
        // object is expected to be inactive even once the core is on.
        navMesh = map->GetComponentInChildren<NavMesh>(true);
        navMesh->balanceData = balance;
        mission->balanceData = balance;
        coreGo->SetActive(true);
    }
    // Runs before the members are destroyed, so the objects go while the physics and the world are
    // both still there.
    ~MissionMapTest() override { world.DestroyAll(); }

    // Searches by the name of the game object and gives null when no body has it. Several tests
    // dereference the result for "Sun" and "Planet 1" directly, so those two names must stay on
    // the map.
    Entity* Body(const std::string& name) const {
        for (Entity* e : mission->Entities())
            if (e->gameObject().name() == name) return e;
        return nullptr;
    }

    // Every body clear of every other's reach and of the start zones, and inside the play area.
    void ExpectPlayable(const std::string& which) {
        SCOPED_TRACE(which);
        const auto& bodies = mission->Entities();
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vector2 a = bodies[i]->transform().position().xy();
            // Both orders of a pair are tested because the rule is not symmetrical: the disc of
            // one is held against the reach of the other. With discs of 1 and 2 and reaches of 3
            // and 5, the two checks ask for 1 + 5 = 6 and 2 + 3 = 5, so the bodies must be 6
            // apart.
            for (size_t j = 0; j < bodies.size(); ++j) {
                if (i == j) continue;
                float d = Vector2::Distance(a, bodies[j]->transform().position().xy());
                EXPECT_GE(d, bodies[i]->BodyRadius() + Reach(*bodies[j]))
                    << bodies[i]->gameObject().name() << " lies in the reach of " << bodies[j]->gameObject().name();
            }
            // Here the full reach counts and not just the disc: a body reaching 3 and a zone of
            // radius 2 need centres at least 5 apart, and touching is allowed.
            for (Engine::CircleCollider* zone : mission->freeZones->colliders)
                EXPECT_GE(Vector2::Distance(a, zone->transform().position().xy()), Reach(*bodies[i]) + zone->radius())
                    << bodies[i]->gameObject().name() << " covers " << zone->gameObject().name();
            // Inside the vertical capsule: within its radius of the segment between the round ends' centres.
            const Engine::CapsuleCollider& area = *mission->GetArea()->capsuleCollider2D;
            // The length includes the round ends. A length of 40 with a radius of 10 puts the
            // centres of the ends at y = 10 and y = -10. The clamp below needs this value not to
            // be negative, so the capsule must be at least as long as it is wide.
            float half = area.length() / 2 - area.radius();
            // The capsule is taken as upright and centred on the origin. With half = 10, a body at
            // (3, 14) has its nearest point at (0, 10), a distance of 5; with a reach of 4 that
            // makes 9, which fits a radius of 10.
            Vector2 nearest{0, std::clamp(a.y, -half, half)};
            EXPECT_LE(Vector2::Distance(a, nearest) + Reach(*bodies[i]), area.radius()) << bodies[i]->gameObject().name();
        }
    }

    Engine::World world;
    Engine::Physics physics{world};
    std::shared_ptr<const Data::BalanceData> balance = ShippedBalance();
    Engine::GameObject* coreGo;
    Core* core;
    Engine::GameObject* map;
    Mission* mission;
    NavMesh* navMesh;
};

// Pointers that later lines dereference are checked with ASSERT, which ends the test; the other
// checks use EXPECT, so a single run can report several misplaced parts.
TEST_F(MissionMapTest, EveryPartIsWhereTheWorldsPartsLookForIt) {
    world.Step(1.0 / 60);
    ASSERT_NE(mission->GetArea(), nullptr);
    EXPECT_NE(mission->GetArea()->capsuleCollider2D, nullptr);
    EXPECT_TRUE(mission->GetArea()->redFieldGo);
    ASSERT_NE(mission->GetSpace(), nullptr);
    EXPECT_EQ(mission->GetSpace()->LayerCount(), 2);
    EXPECT_EQ(mission->GetSpace()->nebulas.size(), 4u);
    EXPECT_EQ(mission->MeteorRains().size(), Content::kMissionRainCount);
    for (MeteorRain* rain : Content::MissionRains(*map)) ASSERT_NE(rain, nullptr);
    EXPECT_EQ(mission->GetNavMesh(), navMesh);
    EXPECT_TRUE(mission->to);
    EXPECT_TRUE(mission->bunchesAreaCollider);
    EXPECT_EQ(mission->freeZones->colliders.size(), 2u);

    // A set drops repeats, so ten bodies of which two share a name would give nine. Names have to
    // be distinct because layouts find their bodies by them.
    std::set<std::string> names;
    for (Entity* e : mission->Entities()) names.insert(e->gameObject().name());
    EXPECT_TRUE(names.count("Sun") && names.count("Gargantua"));
    EXPECT_EQ(names.size(), 10u) << "the sun, the black hole and eight planets";
    for (Entity* e : mission->Entities()) {
        SCOPED_TRACE(e->gameObject().name());
        ASSERT_NE(e->BodyCollider(), nullptr);
        ASSERT_NE(e->proximityCollider, nullptr);
        EXPECT_EQ(e->BodyCollider()->layer(), Engine::PhysicsLayer::Body);
        EXPECT_EQ(e->proximityCollider->layer(), Engine::PhysicsLayer::Proximity);
        EXPECT_FLOAT_EQ(e->BodyCollider()->radius(), e->BodyRadius());
        EXPECT_FLOAT_EQ(e->proximityCollider->radius(), e->ProximityRadius());
        EXPECT_EQ(e->BodyCollider()->transform().parent(), &e->transform()) << "the rocket names the body by the disc's parent";
        ASSERT_NE(e->BodySpriteRenderer(), nullptr);
        EXPECT_TRUE(e->BodySpriteRenderer()->sprite);
        EXPECT_NE(e->proximitySpriteRenderer, nullptr);
        // The lists are compared with a search of the body's whole subtree, so a belt that exists
        // but was put in none of the three lists makes the second number larger.
        size_t belts = e->PlasmaBelts.size() + e->AsteroidBelts.size() + e->FuelBelts.size();
        EXPECT_GE(e->PlasmaBelts.size(), 1u);
        EXPECT_EQ(belts, e->gameObject().GetComponentsInChildren<ParticleBelt>(true).size()) << "every belt is a direct child";
        for (ParticleBelt* b : e->PlasmaBelts) {
            EXPECT_EQ(b->transform().parent(), &e->transform());
            EXPECT_EQ(static_cast<int>(b->particles.size()), b->Count());
            // Turns radians per second into degrees, with 57.29578 being 180 / pi: 0.5 becomes
            // about 28.6, inside the bounds. fabs lets a belt turn either way.
            float degrees = std::fabs(b->orbitalRadialVelocity) * 57.29578f;
            EXPECT_GT(degrees, 8) << "a belt turns visibly";
            EXPECT_LT(degrees, 60) << "and slowly enough to fly through";
        }
        ASSERT_EQ(navMesh->obstacleBundles.size(), 10u);
    }
    for (const NavMesh::Bundle& b : navMesh->obstacleBundles) {
        ASSERT_TRUE(b.entity && b.obstacle);
        // The obstacle has to be strictly wider than the disc, so a path that just clears the
        // obstacle still keeps some distance from the body.
        EXPECT_GT(b.obstacle->radius(), b.entity->BodyRadius());
    }
    EXPECT_TRUE(navMesh->Agent());
    EXPECT_EQ(navMesh->GetShuffleConfigsCount(), Content::MissionMapLayoutCount());

    // The run takes the first pool of its subtree: the world pool, with every name the run and the
    // objects ask for.
    ASSERT_NE(core->GetPool(), nullptr);
    EXPECT_EQ(core->GetPool()->gameObject().transform().parent(), &map->transform());
    for (const char* family : {"PlasmaBunch", "SyringeBunch", "Bullet", "UfoBullet", "Explosion", "PickUp", "Sparks",
                               "KitGlow", "MineExplosion", "UfoBulletShoot", "CometExplosion", "LightningSparks"}) {
        // EXPECT keeps the loop going after a null, so one run names all the missing families.
        Engine::GameObject* got = core->GetPool()->Get(family);
        EXPECT_NE(got, nullptr) << family;
    }
    auto* ufo = map->GetComponentInChildren<Ufo>(true);
    ASSERT_NE(ufo, nullptr);
    EXPECT_EQ(ufo->sprites.size(), 3u);
    EXPECT_FALSE(ufo->gameObject().activeSelf()) << "it comes when the run calls it";
    EXPECT_FALSE(navMesh->gameObject().activeSelf());
}

// Ties three sources together: the plasma the mission counts on the built map, the figure
// MissionMapPlasma gives, and the scores in the balance. Changing belts on the map or thresholds
// in the balance can break it.
TEST_F(MissionMapTest, ItsPlasmaIsWhatTheBalanceRampsTheRainsAndTheUfoTo) {
    EXPECT_EQ(mission->GetMaxScore(), Content::MissionMapPlasma());
    int plasma = mission->GetMaxScore();
    // Every rain reaches its full count and the UFO comes before the map is emptied.
    for (size_t i = 0; i < Content::kMissionRainCount; ++i) {
        const Data::RainData* rain = Content::MissionRainData(*balance, i);
        ASSERT_NE(rain, nullptr) << i;
        EXPECT_LT(rain->score, plasma) << Content::MissionRains(*map)[i]->gameObject().name();
    }
    EXPECT_LT(balance->ufo->score, plasma);
    // Stricter than the line above. With 100 plasma on the map, a UFO score of 94 passes and 95
    // fails, since 100 is not more than 95 + 5.
    EXPECT_GT(plasma, balance->ufo->score + 5) << "a few points to play for while the UFO is out";
}

TEST_F(MissionMapTest, EveryShippedLayoutLoadsCleanlyAndKeepsItsBodiesApart) {
    namespace fs = std::filesystem;
    int files = 0;
    // The iterator does not enter subfolders. Each .json file adds one, so both a file without a
    // config and a config without a file upset the equality, unless the two happen together.
    for (const auto& entry : fs::directory_iterator(fs::path(VELORIN_ASSETS_DIR) / "Shuffles"))
        files += entry.is_regular_file() && entry.path().extension() == ".json";
    EXPECT_EQ(files, Content::MissionMapLayoutCount()) << "every shipped layout has a config, every config a file";

    ExpectPlayable("before any layout");
    std::set<std::string> seen;
    for (int gen = 0; gen < Content::MissionMapLayoutCount(); ++gen) {
        // A new capture for each layout, so a line is blamed on the layout that caused it.
        // Anything at Warning or above fails.
        Engine::LogCapture log;
        mission->LoadShuffle(gen, TutorialSteps::None);
        for (const Engine::LogLine& line : log.Lines())
            EXPECT_LT(line.level, Engine::LogLevel::Warning) << "layout " << gen << ": " << line.text;
        // The layout is parsed a second time, apart from the mission, so the map can be compared
        // with what the file says.
        Shuffle file;
        std::string error;
        ASSERT_TRUE(ShuffleFromJson(*world.resources().LoadText(navMesh->shufflesConfigs[gen].textAsset), file, error));
        ASSERT_EQ(file.entities.size(), mission->Entities().size());
        for (const ShuffleEntityConfig& record : file.entities) {
            Entity* body = Body(record.name);
            ASSERT_NE(body, nullptr) << record.name;
            EXPECT_EQ(body->transform().position().xy(), Vector2(record.x, record.y)) << record.name;
            EXPECT_EQ(record.pb.size(), body->PlasmaBelts.size()) << "every plasma belt turns in play: " << record.name;
            EXPECT_EQ(record.ab.size(), body->AsteroidBelts.size()) << record.name;
        }
        EXPECT_EQ(mission->GetSpace()->layers[0]->sprite, mission->GetSpace()->nebulas[file.spaceColors[0].nebula]);
        ExpectPlayable("layout " + std::to_string(gen));
        // The x of two bodies serves as the mark of a layout, for example "1.500000,-3.000000".
        // Two layouts that share both values count as one here, even if other bodies differ, and
        // the size check after the loop then fails.
        seen.insert(std::to_string(Body("Sun")->transform().position().x) + "," +
                    std::to_string(Body("Planet 1")->transform().position().x));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(Content::MissionMapLayoutCount())) << "no two layouts alike";
}

// Layout 1 is loaded first to have a known state to keep. Layout 2 is then damaged in memory, in
// one place per case, and loading it must leave the sun where layout 1 put it.
TEST_F(MissionMapTest, ALayoutNamingAMissingPictureOrNebulaIsRefusedAndTheMapKeepsItsLayout) {
    mission->LoadShuffle(1, TutorialSteps::None);
    Vector2 sun = Body("Sun")->transform().position().xy();
    // Read once, before a broken text is registered under this layout, so both cases start from
    // the shipped text.
    std::string text = *world.resources().LoadText("Shuffles/Shuffle_2.json");
    struct Case {
        std::string from, to, line;
    };
    // The first case names a picture that the set lacks; the second gives index 7 where four
    // nebulas allow 0 to 3.
    for (const Case& c : {Case{"\"spriteName\": \"Sun\"", "\"spriteName\": \"Moon\"", "\"Moon\" is not a picture of \"Planets\""},
                          Case{"\"nebula\": 1", "\"nebula\": 7", "spaceColors[0].nebula 7 is not one of the 4 nebulas"}}) {
        std::string broken = text;
        size_t at = broken.find(c.from);
        // Guards the replace below: with npos it would throw. If the shipped file is reworded, the
        // case must be reworded with it.
        ASSERT_NE(at, std::string::npos) << c.from;
        broken.replace(at, c.from.size(), c.to);
        world.resources().RegisterText(navMesh->shufflesConfigs[2].textAsset, broken);
        Engine::LogCapture log;
        mission->LoadShuffle(2, TutorialSteps::None);
        EXPECT_TRUE(log.ContainsError(c.line)) << c.line;
        EXPECT_TRUE(log.ContainsError("the map keeps its layout"));
        EXPECT_EQ(Body("Sun")->transform().position().xy(), sun);
    }
}

// Runs the viewer for 60 * 40 = 2400 frames, 40 seconds of play, and gathers what happened through
// events and by looking at the camera after each step. The expectations on the UFO and the rains
// depend on this length, so a shorter run may end before they come.
TEST(WorldSceneTest, TheViewerRunsTheMapAliveWithoutAnErrorLine) {
    Engine::World world;
    Engine::Physics physics(world);
    world.time().fixedDeltaTime = 1.0f / 60;
    world.screen().width = 540;
    world.screen().height = 960;
    world.resources().SetAssetRoot(VELORIN_ASSETS_DIR);
    // Starts before the scene is built, so errors during building count too.
    Engine::LogCapture log;
    Engine::GameObject* root = Content::BuildWorldScene(world, 3);
    ASSERT_NE(root, nullptr);
    auto* mission = root->GetComponentInChildren<Mission>(true);
    auto* camera = root->GetComponentInChildren<ActionCamera>(true);
    auto* pool = root->GetComponentInChildren<Core>(true)->GetPool();
    EXPECT_EQ(mission->ShuffleGen(), 3);

    std::set<std::string> rainsSeen;
    // The rain is captured by value because the loop variable changes; the set is captured by
    // reference and must outlive the subscriptions.
    for (MeteorRain* rain : Content::MissionRains(mission->gameObject()))
        if (rain) rain->Got.Subscribe([&rainsSeen, rain](Meteor*) { rainsSeen.insert(rain->gameObject().name()); });
    std::map<std::string, int> got;
    pool->Got.Subscribe([&got](Framework::Poolable* p) { ++got[p->gameObject().name()]; });
    float belt = mission->Entities()[0]->PlasmaBelts[0]->transform().localAngle();
    // The camera looks from negative z, so nearer means a larger z. Going from -10 to -13 gives
    // nearest -10 and farthest -13, and -13 is below -12, which passes the check for more than 2
    // units.
    float nearest = camera->transform().position().z, farthest = nearest;
    bool shook = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        world.Step(1.0 / 60);
        float z = camera->transform().position().z;
        nearest = std::max(nearest, z);
        farthest = std::min(farthest, z);
        // Remembered from frame to frame, since the offsets may be empty again by the time the run
        // ends.
        shook = shook || !camera->shakingOffsets.empty();
    }
    // Warnings are let through here, unlike in the layout test; Error and above fail.
    for (const Engine::LogLine& line : log.Lines()) EXPECT_LT(line.level, Engine::LogLevel::Error) << line.text;
    EXPECT_NE(mission->Entities()[0]->PlasmaBelts[0]->transform().localAngle(), belt) << "belts turn";
    EXPECT_GE(rainsSeen.size(), 6u) << "most rains have spawned round the target";
    // A family that was not taken from the pool has no entry, and the [] operator then makes one
    // with 0, so the check fails plainly.
    EXPECT_GT(got["PlasmaBunch"], 0);
    EXPECT_GT(got["UfoBullet"], 0) << "the UFO came and fired";
    EXPECT_GT(got["UfoBulletShoot"], 0);
    EXPECT_LT(farthest, nearest - 2) << "the camera pulls back with speed";
    EXPECT_TRUE(shook) << "hits shake the camera";
    world.DestroyAll();
}

}  // namespace

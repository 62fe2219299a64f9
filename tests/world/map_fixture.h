/*
 * The constructor builds the fixed part of the map and wires the balance data, start zones and
 * sprites into the NavMesh. A test then adds bodies with AddBody, describes their placement with
 * Record, registers layout text with AddLayout and advances the world with Frames. AddBody and
 * AddLayout append to lists of the NavMesh, so a test should call them before the NavMesh
 * operation that is to use them.
 */
#pragma once
// A small mission map for the layout and navigation tests: a world with the trigger physics, bodies with a
// disc, a ring and belts, two start zones, background layers, the "Planets" sprites, and a NavMesh that
// holds them all, with layouts registered as text assets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle_belt.h"
#include "game/world/shuffle.h"

namespace MapTest {

constexpr double kFrame = 1.0 / 60;

inline std::shared_ptr<Engine::Sprite> NamedSprite(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    return s;
}

class MapFixture : public ::testing::Test {
protected:
    MapFixture() {
        // The fixed step equals the frame step, so physics keeps pace with the frames that tests
        // count.
        world.time().fixedDeltaTime = static_cast<float>(kFrame);
        // The data is filled in through a mutable pointer and then kept as pointer to const, so
        // tests cannot alter it through balance.
        auto data = std::make_shared<Velorin::Data::BalanceData>();
        data->rotations = Velorin::Data::RotationsData{true, 0.5f};
        balance = data;

        root = world.CreateObject("Mission");
        Engine::GameObject* planetsGo = world.CreateObject("Planets");
        planets = planetsGo->AddComponent<Framework::Sprites>();
        // This object stands beside the mission root, not below it. Planet_0 is also the default
        // sprite name in Record, so a default record names a sprite that exists.
        for (const char* name : {"Sun", "Gargantua", "Planet_0"}) planets->spritesConfigs.push_back({name, NamedSprite(name)});

        Engine::GameObject* zonesGo = world.CreateObject("FreeZones", &root->transform());
        for (const char* name : {"Zone1", "Zone2"}) {
            Engine::GameObject* z = world.CreateObject(name, &zonesGo->transform());
            z->AddComponent<Engine::CircleCollider>(2.0f);
        }
        // The component comes after its circles because the object is already active, and creation
        // is when FreeZones gathers them.
        zones = zonesGo->AddComponent<Velorin::FreeZones>();

        Engine::GameObject* navGo = world.CreateObject("Navigation", &root->transform());
        navMesh = navGo->AddComponent<Velorin::NavMesh>();
        navMesh->balanceData = balance;
        navMesh->freeZones = zones;
        // Names count from 1 but indices from 0, so nebulas[0] is Nebula_1. The random planets
        // count from 0 in both.
        for (int i = 1; i <= 3; ++i) navMesh->nebulas.push_back(NamedSprite("Nebula_" + std::to_string(i)));
        for (int i = 0; i < 4; ++i) navMesh->planetsRandom.push_back(NamedSprite("Random_" + std::to_string(i)));
        for (const char* name : {"Back", "Front"}) {
            Engine::GameObject* layer = world.CreateObject(name, &root->transform());
            auto* sr = layer->AddComponent<Engine::SpriteRenderer>();
            // Both layers start with the first nebula, which gives tests a known picture to
            // compare against.
            sr->sprite = navMesh->nebulas[0];
            navMesh->spaceRenderers.push_back(sr);
        }
    }

    // A body with its disc and ring as the first children and belts as direct children, given to the
    // NavMesh with an obstacle of radius bodyRadius + 1 under the NavMesh.
    Velorin::Entity* AddBody(const std::string& name, Engine::Vector2 at, float bodyRadius, int plasmaBelts = 0,
                             int asteroidBelts = 0, bool dynamic = false) {
        // The body stays inactive until its children, belts and fields are set, since Entity reads
        // them when it is created.
        Engine::GameObject* go = world.CreateObject(name, &root->transform(), false);
        go->transform().SetPosition(Engine::Vector3(at));
        // Body must come before Proximity: the fallback further down takes sprites[0] as the disc
        // and sprites[1] as the ring.
        for (auto [child, layer] : {std::pair{"Body", Engine::PhysicsLayer::Body},
                                    std::pair{"Proximity", Engine::PhysicsLayer::Proximity}}) {
            Engine::GameObject* c = world.CreateObject(child, &go->transform());
            c->AddComponent<Engine::CircleCollider>(0.5f)->SetLayer(layer);
            c->AddComponent<Engine::SpriteRenderer>()->sprite = NamedSprite("Scene");
        }
        std::vector<Velorin::PlasmaBelt*> plasma;
        std::vector<Velorin::AsteroidBelt*> asteroids;
        for (int i = 0; i < plasmaBelts; ++i)
            plasma.push_back(world.CreateObject("Plasma", &go->transform())->AddComponent<Velorin::PlasmaBelt>());
        for (int i = 0; i < asteroidBelts; ++i)
            asteroids.push_back(world.CreateObject("Asteroids", &go->transform())->AddComponent<Velorin::AsteroidBelt>());
        // Each further belt lies one unit farther out. For bodyRadius 3, plasma belts lie at 5, 6
        // and so on, and asteroid belts start at 8. A fourth plasma belt would share the radius of
        // the first asteroid belt.
        for (size_t i = 0; i < plasma.size(); ++i) plasma[i]->radius = bodyRadius + 2.0f + static_cast<float>(i);
        for (size_t i = 0; i < asteroids.size(); ++i) asteroids[i]->radius = bodyRadius + 5.0f + static_cast<float>(i);
        auto* e = go->AddComponent<Velorin::Entity>();
        e->bodyRadius = bodyRadius;
        e->proximityRadius = bodyRadius + 2;
        // The line from (-1, -1) to (2, 2) returns its own argument, so expected gravity is easy
        // to work out by hand.
        e->gravityCurve = Engine::AnimationCurve::Linear(-1, -1, 2, 2);
        go->SetActive(true);
        // What the body collects at creation, for a build whose Entity does not collect yet.
        auto sprites = go->GetComponentsInChildren<Engine::SpriteRenderer>(true);
        if (!e->bodySpriteRenderer) e->bodySpriteRenderer = sprites[0];
        if (!e->proximitySpriteRenderer) e->proximitySpriteRenderer = sprites[1];
        if (e->PlasmaBelts.empty()) e->PlasmaBelts = plasma;
        if (e->AsteroidBelts.empty()) e->AsteroidBelts = asteroids;

        // The obstacle hangs under the NavMesh, so it does not follow the body's transform. The
        // bundle is what ties the two together.
        Engine::GameObject* obstacleGo = world.CreateObject("Obstacle", &navMesh->transform());
        auto* obstacle = obstacleGo->AddComponent<Engine::NavObstacle>(bodyRadius + 1);
        navMesh->obstacleBundles.push_back({dynamic, e, obstacle});
        return e;
    }

    // A record for a body of the map with the fixture's two start zones.
    static Velorin::ShuffleEntityConfig Record(const std::string& name, Engine::Vector2 at, float bodyRadius = 0,
                                               const std::string& sprite = "Planet_0") {
        Velorin::ShuffleEntityConfig e;
        e.name = name;
        e.spriteName = sprite;
        e.x = at.x;
        e.y = at.y;
        e.bodyRadius = bodyRadius;
        // The fixture leaves its zones at their default position, so these coordinates can only
        // come from an applied record. Within each pair x and y differ, which exposes swapped
        // axes.
        e.f1_x = -30;
        e.f1_y = -31;
        e.f2_x = 30;
        e.f2_y = 31;
        return e;
    }

    // Registers the text as the layout gen of ordinary play.
    void AddLayout(int gen, const std::string& text) {
        // The path is the key that links the config to its text: gen 7 gives
        // Shuffles/Shuffle_7.json. The text is not parsed here, so malformed layouts can be
        // registered too. A repeated gen adds a second config with the same path.
        std::string path = "Shuffles/Shuffle_" + std::to_string(gen) + ".json";
        world.resources().RegisterText(path, text);
        navMesh->shufflesConfigs.push_back({gen, Velorin::TutorialSteps::None, path});
    }

    void Frames(int n = 1) { world.Step(kFrame, n); }

    Engine::World world;
    // Declared after the world it refers to, so it is constructed later and destroyed first.
    Engine::Physics physics{world};
    std::shared_ptr<const Velorin::Data::BalanceData> balance;
    // The pointers from here on refer to objects living in the world, so they must not be used
    // once the world or the object is gone.
    Engine::GameObject* root;
    Framework::Sprites* planets;
    Velorin::FreeZones* zones;
    Velorin::NavMesh* navMesh;
};

}  // namespace MapTest

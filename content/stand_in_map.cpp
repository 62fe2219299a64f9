/*
 * Builds a whole mission map in code, as a tree of objects under the mission's object. Two tables
 * drive it: each row of kBodies becomes a planet with its belts and an obstacle for the UFO, and
 * each row of kRains becomes a rain whose pointer is stored in the run controller. The sky, play
 * area, start zones and target are laid down around them. The Mission component comes last, when
 * the objects it points to exist.
 */
#include "content/stand_in_map.h"

#include <string>

#include "content/art/art.h"
#include "content/meteor_templates.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/run/core.h"
#include "game/world/area.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle.h"
#include "game/world/particle_belt.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PhysicsLayer;
using Engine::Vector2;
using Velorin::MeteorKind;

// One planet. The radii of its rings, belts and obstacle are all derived from radius, so resizing
// it moves them along.
struct Body {
    const char* name;
    const char* picture;
    // A world position, while the play area is centred on the mission's object: the two agree when
    // that object stands at the origin.
    Vector2 at;
    float radius;
    int plasma;     // particles of its plasma belt
    int asteroids;  // particles of its asteroid belt; 0: none
    // The plasma belt's direction; the asteroid belt turns the other way.
    bool clockwise;
};

const Body kBodies[] = {
    {"Ocean", "Planet_1", {-15, 9}, 2.5f, 14, 0, false},
    {"Desert", "Planet_0", {17, 13}, 3.5f, 18, 12, true},
    {"Rock", "Planet_4", {5, -21}, 2, 12, 0, true},
    {"Violet", "Planet_2", {-20, -17}, 3, 16, 10, false},
};

constexpr float kAreaRadius = 38;  // the play area around the centre
constexpr float kNavRadius = 50;   // where the UFO comes from

// Particles of type P on a ring of the radius, as a belt lays them out, under the belt.
template <class P>
void Ring(GameObject& belt, int count, float radius, const char* icon, float size) {
    for (int i = 0; i < count; ++i) {
        GameObject* p = belt.world().CreateObject(std::to_string(i + 1), &belt.transform());
        // The first particle is at 90 degrees and the rest follow in equal steps, 30 degrees for a
        // count of 12. The 360.0f keeps the division in floats.
        p->transform().SetLocalPosition(Engine::Vector3(Vector2::FromAngle(90 + 360.0f * i / count) * radius));
        auto* picture = p->AddComponent<Engine::SpriteRenderer>();
        picture->sprite = Art::Get("Icons", icon);
        // The size is a diameter, hence the half.
        p->AddComponent<Engine::CircleCollider>(size / 2);
        p->AddComponent<P>()->SetSize(size);
    }
}

// Gives the planet's object separate children for the disc, the proximity ring and the belts, so
// that each has its own collider layer or its own turning. For the Desert, with radius 3.5, they
// lie at 3.5, 5.5, 7 and 10.
Velorin::Entity* BuildBody(GameObject& parent, const Body& b) {
    Engine::World& world = parent.world();
    GameObject* go = world.CreateObject(b.name, &parent.transform());
    go->transform().SetPosition(Engine::Vector3(b.at));
    GameObject* disc = world.CreateObject("Body", &go->transform());
    disc->AddComponent<Engine::CircleCollider>(b.radius)->SetLayer(PhysicsLayer::Body);
    disc->AddComponent<Engine::SpriteRenderer>()->sprite = Art::Get("Planets", b.picture);
    GameObject* ring = world.CreateObject("Proximity", &go->transform());
    // The same b.radius + 2 goes to the entity's proximityRadius below; change both together.
    ring->AddComponent<Engine::CircleCollider>(b.radius + 2)->SetLayer(PhysicsLayer::Proximity);
    auto* ringPicture = ring->AddComponent<Engine::SpriteRenderer>();
    ringPicture->sprite = Art::Get("UI", "Ring");
    ringPicture->color = Engine::Color(0.6f, 0.85f, 1, 0.18f);

    GameObject* plasma = world.CreateObject("PlasmaBelt", &go->transform());
    Ring<Velorin::PlasmaParticle>(*plasma, b.plasma, b.radius + 3.5f, "Plasma", 0.5f);
    auto* plasmaBelt = plasma->AddComponent<Velorin::PlasmaBelt>();
    // The count and radius repeat what Ring has just laid out and must match it.
    plasmaBelt->count = b.plasma;
    plasmaBelt->radius = b.radius + 3.5f;
    plasmaBelt->rotate = true;
    plasmaBelt->alwaysUp = true;
    plasmaBelt->clockwise = b.clockwise;
    plasmaBelt->coef = 0.2f;
    if (b.asteroids > 0) {
        GameObject* rocks = world.CreateObject("AsteroidBelt", &go->transform());
        Ring<Velorin::AsteroidParticle>(*rocks, b.asteroids, b.radius + 6.5f, "Asteroid", 0.9f);
        auto* rockBelt = rocks->AddComponent<Velorin::AsteroidBelt>();
        rockBelt->count = b.asteroids;
        rockBelt->radius = b.radius + 6.5f;
        rockBelt->rotate = true;
        rockBelt->rotateParticle = true;
        rockBelt->angleSpeed = {20, 60};
        rockBelt->clockwise = !b.clockwise;
        rockBelt->coef = 0.12f;
    }
    auto* entity = go->AddComponent<Velorin::Entity>();
    entity->bodyRadius = b.radius;
    entity->proximityRadius = b.radius + 2;
    // Larger planets pull harder: 8 for the Rock, 14 for the Desert.
    entity->maxGravity = 4 * b.radius;
    entity->gravityCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0.3f);
    return entity;
}

struct RainDesign {
    MeteorKind kind;
    // A pointer to a member of Core: it names the field that receives this rain, so a new rain
    // needs only a row in the table.
    Velorin::MeteorRain* Velorin::Core::*slot;
    Vector2 size;
};

const RainDesign kRains[] = {
    {MeteorKind::Lightning, &Velorin::Core::lightningRain, {0.9f, 1.1f}},
    {MeteorKind::Meteor, &Velorin::Core::meteorRain, {0.6f, 1.3f}},
    {MeteorKind::Comet, &Velorin::Core::cometRain, {1.0f, 2.0f}},
    {MeteorKind::BulletKit, &Velorin::Core::bulletKitRain, {0.8f, 0.8f}},
    {MeteorKind::ShieldKit, &Velorin::Core::shieldKitRain, {0.8f, 0.8f}},
    {MeteorKind::ShockWaveKit, &Velorin::Core::shockWaveKitRain, {0.8f, 0.8f}},
    {MeteorKind::ForsageKit, &Velorin::Core::forsageKitRain, {0.8f, 0.8f}},
    {MeteorKind::SlowMotionKit, &Velorin::Core::slowMotionKitRain, {0.8f, 0.8f}},
    {MeteorKind::MedKit, &Velorin::Core::medKitRain, {0.8f, 0.8f}},
};

}  // namespace

void BuildStandInMap(GameObject& go, Velorin::Core& core, Framework::Pool& runPool) {
    Engine::World& world = go.world();
    GameObject* space = world.CreateObject("Space", &go.transform());
    space->transform().SetLocalPosition({0, 0, 90});
    auto* sky = space->AddComponent<Engine::SpriteRenderer>();
    sky->sprite = Art::MakeSpaceBackground(768, 768, 7);
    // Reaches 120 units from the centre, well past the 50 of the navigation area.
    sky->size = {240, 240};

    GameObject* areaGo = world.CreateObject("Area", &go.transform());
    // A capsule as tall as it is wide has no straight part, so this is a circle.
    areaGo->AddComponent<Engine::CapsuleCollider>(kAreaRadius, 2 * kAreaRadius);
    areaGo->AddComponent<Velorin::Area>();
    GameObject* zones = world.CreateObject("FreeZones", &go.transform());
    for (auto [name, at] : {std::pair{"Start_1", Vector2{0, -2}}, std::pair{"Start_2", Vector2{-4, 2}}}) {
        GameObject* zone = world.CreateObject(name, &zones->transform());
        zone->transform().SetPosition(Engine::Vector3(at));
        zone->AddComponent<Engine::CircleCollider>(1.5f);
    }
    // Added once both zones are in place under it.
    zones->AddComponent<Velorin::FreeZones>();
    GameObject* to = world.CreateObject("To", &go.transform());
    to->transform().SetPosition({0, 20, 0});
    GameObject* bunches = world.CreateObject("Bunches", &go.transform());
    auto* bunchesCircle = bunches->AddComponent<Engine::CircleCollider>(30.0f);
    // Disabled, it touches nothing in the physics; the mission only gets it as the description of
    // a circle.
    bunchesCircle->SetEnabled(false);

    GameObject* navGo = world.CreateObject("Navigation", &go.transform());
    auto* nav = navGo->AddComponent<Velorin::NavMesh>();
    nav->radius = kNavRadius;
    for (const Body& b : kBodies) {
        Velorin::Entity* entity = BuildBody(go, b);
        GameObject* obstacle = world.CreateObject(b.name, &navGo->transform());
        // The obstacle is not positioned here; the bundle pairs it with its planet's entity. Its
        // margin of 1.5 is less than the 2 of the proximity ring, so the UFO's way may lead
        // through that ring and the belts.
        nav->obstacleBundles.push_back({false, entity, obstacle->AddComponent<Engine::NavObstacle>(b.radius + 1.5f)});
    }
    GameObject* agentGo = world.CreateObject("UfoAgent", &navGo->transform());
    auto* agent = agentGo->AddComponent<Engine::NavAgent>();
    agent->SetRadius(0.8f);
    nav->ufoAgent = agent;
    // The mesh and the run controller share this one agent.
    core.ufoAgent = agent;

    for (const RainDesign& r : kRains) {
        GameObject* rainGo = world.CreateObject(std::string(Velorin::ToString(r.kind)) + "Rain", &go.transform());
        // This pool sits on the rain's own object and is of its kind, unlike the run pool set
        // below, which all the rains share.
        BuildRainPool(*rainGo, r.kind, 3);
        auto* rain = rainGo->AddComponent<Velorin::MeteorRain>();
        rain->pool = &runPool;
        rain->size = r.size;
        // Writes the Core field named by the row.
        core.*r.slot = rain;
    }

    auto* mission = go.AddComponent<Velorin::Mission>();
    mission->to = to;
    mission->bunchesAreaCollider = bunchesCircle;
}

}  // namespace Content

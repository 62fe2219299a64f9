/*
 * Builds the whole mission scene in code from constant tables: kBodies gives the sun, black hole
 * and planets with their belts, kRains gives the rains. BuildMissionMap calls one builder per part
 * and wires the results together: navigation comes first because the space, the obstacles and the
 * UFO all attach to it, and the Mission component comes last because it points at the finished
 * parts. Composite objects are created inactive, filled in, and then switched on or deliberately
 * left off. BuildActionCamera is a separate step that hands its camera to the sky parts already
 * standing under the same parent. The remaining functions read the same tables, so scores and rain
 * records follow the map when a row changes.
 */
#include "content/mission_map.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/backdrop.h"
#include "content/sky_stars.h"
#include "content/meteor_templates.h"
#include "content/spin.h"
#include "content/world_templates.h"
#include "engine/game_object.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/action_camera.h"
#include "game/world/area.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle_belt.h"
#include "game/world/space.h"
#include "game/world/ufo.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Velorin::MeteorKind;

// --- the cast ---

struct BeltDesign {
    ParticleKind kind;
    float radius;
    int count;
    Vector2 size;  // (min, max) of a particle
};

// One row per body. The row's position in kBodies also gives the body's id, so inserting or
// reordering rows renumbers the bodies after it.
struct BodyDesign {
    const char* name;
    const char* picture;  // "Planets" sprite shown until a layout gives one
    Vector2 at;           // where the body stands before any layout
    float disc, ring;
    float maxGravity;     // sets how fast its belts turn
    std::vector<BeltDesign> belts;
};

// Each pair is the smallest and largest size; LayOutBelt draws a separate size in that range for
// each particle.
constexpr Vector2 kPlasmaSize{0.5f, 0.6f}, kRockSize{0.45f, 0.85f}, kFuelSize{0.6f, 0.7f};
using K = ParticleKind;

// Radii in world units. The field falls off over curveScale, so inner belts turn faster: about 20 to 25
// degrees a second round a planet or the sun, about 30 to 40 round the black hole.
const BodyDesign kBodies[] = {
    {"Sun", "Sun", {0, 0}, 3.2f, 5.2f, 1.6f,
     {{K::Plasma, 6.6f, 12, kPlasmaSize}, {K::Asteroid, 8.8f, 18, kRockSize}, {K::Fuel, 10.8f, 6, kFuelSize}}},
    {"Gargantua", "Gargantua", {-20, 24}, 2.0f, 4.2f, 3.5f,
     {{K::Plasma, 5.4f, 8, kPlasmaSize}, {K::Asteroid, 7.2f, 14, kRockSize}}},
    {"Planet 1", "Planet_0", {18, 20}, 1.3f, 3.1f, 0.8f,
     {{K::Plasma, 4.1f, 5, kPlasmaSize}, {K::Asteroid, 5.3f, 8, kRockSize}}},
    {"Planet 2", "Planet_1", {22, -8}, 1.0f, 2.8f, 0.7f, {{K::Plasma, 3.8f, 4, kPlasmaSize}, {K::Fuel, 4.9f, 3, kFuelSize}}},
    {"Planet 3", "Planet_2", {-22, -6}, 1.5f, 3.4f, 0.9f,
     {{K::Plasma, 4.4f, 5, kPlasmaSize}, {K::Asteroid, 5.6f, 9, kRockSize}}},
    {"Planet 4", "Planet_3", {-4, -24}, 1.1f, 2.9f, 0.7f, {{K::Plasma, 3.9f, 4, kPlasmaSize}}},
    {"Planet 5", "Planet_4", {14, -28}, 1.4f, 3.2f, 0.8f,
     {{K::Plasma, 4.2f, 5, kPlasmaSize}, {K::Asteroid, 5.4f, 8, kRockSize}, {K::Fuel, 6.4f, 4, kFuelSize}}},
    {"Planet 6", "Planet_5", {-16, -28}, 1.2f, 3.0f, 0.75f,
     {{K::Plasma, 4.0f, 4, kPlasmaSize}, {K::Asteroid, 5.1f, 7, kRockSize}}},
    {"Planet 7", "Planet_6", {2, 26}, 1.0f, 2.8f, 0.7f, {{K::Plasma, 3.8f, 4, kPlasmaSize}}},
    {"Planet 8", "Planet_7", {28, 6}, 1.3f, 3.1f, 0.8f, {{K::Plasma, 4.1f, 5, kPlasmaSize}, {K::Fuel, 5.2f, 3, kFuelSize}}},
};

// BuildNavigation turns this into the file numbers 0 to 5, so raising it needs a matching
// Shuffle_N.json for each new number.
constexpr int kLayouts = 6;
constexpr int kRandomPictures = 10;  // Planet_0 ... Planet_9

// --- the area ---
constexpr float kAreaRadius = 40, kAreaLength = 104;  // a vertical capsule, tip to tip
constexpr float kBunchArea = 34;                       // new bunches appear inside this circle
// The capsule reaches 52 from the centre at its tips (104 / 2), so the square extends 6 units past
// it there.
constexpr float kNavigationRadius = 58;                // half the side of the UFO's square
constexpr float kZoneRadius = 3;

// Drawing order of the map's layers (higher on top).
constexpr int kBackOrder = -100, kRingOrder = -10, kBodyOrder = 0, kUfoOrder = 9, kFieldOrder = 15;

// --- the rains, in the order of the balance's records ---
struct RainDesign {
    // The name becomes the rain object's name, and MissionRains finds the rain again by comparing
    // it.
    const char* name;
    MeteorKind kind;
    Vector2 size;
    bool kit;
};

// The row order is a contract: row i here must be the same rain as entry i of the records table in
// MissionRainData. Row 4, for instance, is ShieldKitRain there and here. A new rain needs
// kMissionRainCount, this table and that one changed together.
const RainDesign kRains[kMissionRainCount] = {
    {"LightningRain", MeteorKind::Lightning, {1, 1}, false},
    {"MeteorRain", MeteorKind::Meteor, {0.7f, 1.3f}, false},
    {"CometRain", MeteorKind::Comet, {0.9f, 1.5f}, false},
    {"BulletKitRain", MeteorKind::BulletKit, {1, 1}, true},
    {"ShieldKitRain", MeteorKind::ShieldKit, {1, 1}, true},
    {"ShockWaveKitRain", MeteorKind::ShockWaveKit, {1, 1}, true},
    {"ForsageKitRain", MeteorKind::ForsageKit, {1, 1}, true},
    {"SlowMotionKitRain", MeteorKind::SlowMotionKit, {1, 1}, true},
    {"MedKitRain", MeteorKind::MedKit, {1, 1}, true},
};

// The position is local to the parent. Pass active = false when components still have to be added
// and their fields set, and call SetActive(true) once the object is complete.
GameObject* Child(GameObject& parent, const std::string& name, Vector3 at = {}, bool active = true) {
    GameObject* go = parent.world().CreateObject(name, &parent.transform(), active);
    go->transform().SetLocalPosition(at);
    return go;
}

// The size is the full width and height, so callers holding a radius pass twice its value.
Engine::SpriteRenderer* Picture(GameObject& go, std::shared_ptr<Engine::Sprite> sprite, Vector2 size, int order,
                                Engine::BlendMode blend = Engine::BlendMode::Alpha, Color color = Color::White()) {
    auto* r = go.AddComponent<Engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->size = size;
    r->sortingOrder = order;
    r->blend = blend;
    r->color = color;
    return r;
}

// Particles evenly round the belt with a little jitter in angle and distance, and each a size of its own.
void LayOutBelt(GameObject& beltGo, const BeltDesign& d) {
    Engine::Random& random = beltGo.world().random();
    for (int i = 0; i < d.count; ++i) {
        // The jitter is a fraction of the spacing, so particles keep their order round the belt.
        // With 12 particles the step is 30 degrees and the jitter at most 4.5 either way, which
        // leaves neighbours at least 21 degrees apart.
        float a = (i + random.Range(-0.15f, 0.15f)) * 2 * Engine::kPi / d.count;
        float r = d.radius * random.Range(0.97f, 1.03f);
        MakeParticle(beltGo.world(), d.kind, beltGo.transform(), r * std::cos(a), r * std::sin(a),
                     random.Range(d.size.x, d.size.y))
            ->SetActive(true);
    }
}

// The particles are laid out and every field is set while the belt object is still inactive, so
// the belt component is switched on only with its children and settings in place.
Velorin::ParticleBelt* AddBelt(GameObject& body, const BeltDesign& d) {
    static const char* const kNames[] = {"PlasmaBelt", "AsteroidBelt", "FuelBelt"};
    // The index picks the name by kind: plasma 0, asteroid 1, anything else 2. A new particle kind
    // would fall into the fuel case here and in the component choice below.
    GameObject* go = Child(body, kNames[d.kind == K::Plasma ? 0 : d.kind == K::Asteroid ? 1 : 2], {}, false);
    LayOutBelt(*go, d);
    Velorin::ParticleBelt* belt = nullptr;
    if (d.kind == K::Plasma) belt = go->AddComponent<Velorin::PlasmaBelt>();
    else if (d.kind == K::Asteroid) belt = go->AddComponent<Velorin::AsteroidBelt>();
    else belt = go->AddComponent<Velorin::FuelBelt>();
    belt->count = d.count;
    belt->radius = d.radius;
    // The same 3 percent that LayOutBelt uses for its 0.97 to 1.03 spread; keep the two in step.
    belt->radiusDispersion = 0.03f;
    belt->size = d.size;
    // Rocks tumble as they go; plasma and fuel keep upright.
    belt->rotateParticle = d.kind == K::Asteroid;
    belt->angleSpeed = {20, 70};
    belt->alwaysUp = d.kind != K::Asteroid;
    // Until a layout sets the speed and direction, the belts turn at the balance's usual rate.
    belt->rotate = true;
    belt->coef = 1;
    go->SetActive(true);
    return belt;
}

// A body as the Entity expects it: the disc and the ring first (colliders and pictures), then the belts,
// then decorations.
Velorin::Entity* AddBody(GameObject& mission, const BodyDesign& d) {
    // The object stays inactive until the Entity has its radii and gravity set at the end.
    GameObject* go = Child(mission, d.name, Vector3(d.at), false);
    GameObject* disc = Child(*go, "Body");
    disc->AddComponent<Engine::CircleCollider>(d.disc)->SetLayer(Engine::PhysicsLayer::Body);
    // The picture spans twice the collider's radius, so what is seen matches what is hit. The ring
    // below follows the same rule.
    Picture(*disc, Art::Get("Planets", d.picture), {2 * d.disc, 2 * d.disc}, kBodyOrder);
    GameObject* ring = Child(*go, "Proximity");
    ring->AddComponent<Engine::CircleCollider>(d.ring)->SetLayer(Engine::PhysicsLayer::Proximity);
    Picture(*ring, Art::Get("World", "ProximityRing"), {2 * d.ring, 2 * d.ring}, kRingOrder, Engine::BlendMode::Additive);
    for (const BeltDesign& b : d.belts) AddBelt(*go, b);

    // The decorations are chosen by the name in the table, so renaming the sun or the black hole
    // there silently drops them.
    std::string name = d.name;
    if (name == "Sun") {
        GameObject* corona = Child(*go, "Corona");
        // One step below the disc but still above the proximity ring's layer. For the sun it is
        // 14.08 across (3.2 * 4.4) against a disc of 6.4, so the glow shows all round it.
        Picture(*corona, Art::Get("World", "Corona"), {d.disc * 4.4f, d.disc * 4.4f}, kBodyOrder - 1,
                Engine::BlendMode::Additive);
        corona->AddComponent<Spin>()->degreesPerSecond = 4;
    } else if (name == "Gargantua") {
        GameObject* swirl = Child(*go, "AccretionDisc");
        // One step above the disc, so the swirl is drawn over the hole and adds its light to it.
        // It is 10.4 across (2.0 * 5.2).
        Picture(*swirl, Art::Get("World", "AccretionDisc"), {d.disc * 5.2f, d.disc * 5.2f}, kBodyOrder + 1,
                Engine::BlendMode::Additive);
        swirl->AddComponent<Spin>()->degreesPerSecond = 40;
    }

    auto* e = go->AddComponent<Velorin::Entity>();
    // The id is the row number plus one, from 1 for the Sun to 10 for Planet 8. The subtraction is
    // valid only while d refers to an element of kBodies itself; passing a copy of a row would
    // break it.
    e->id = static_cast<int32_t>(&d - kBodies) + 1;
    e->bodyRadius = d.disc;
    e->proximityRadius = d.ring;
    e->maxGravity = d.maxGravity;
    e->curveScale = 10;
    // The strength falls from 1 at 0 through 0.35 at 1 to 0.1 at 3 and does not reach zero.
    e->gravityCurve = Engine::AnimationCurve({{0, 1, 0, -0.9f}, {1, 0.35f, -0.4f, -0.2f}, {3, 0.1f, 0, 0}});
    go->SetActive(true);
    return e;
}

// The edge of the play area, seen from inside: a wide soft red band and a bright line on the capsule.
void BuildRedField(GameObject& field) {
    constexpr int kSegments = 48;  // per round end
    std::vector<Vector3> outline;
    // Half the length of the straight sides, which is also the height of the round ends' centres:
    // 104 / 2 - 40 = 12.
    float half = kAreaLength / 2 - kAreaRadius;
    for (int end = 0; end < 2; ++end) {
        float cy = end == 0 ? half : -half;
        for (int i = 0; i <= kSegments; ++i) {
            // The first end sweeps 0 to 180 degrees round (0, 12), the second 180 to 360 round (0,
            // -12). The outline thus runs counterclockwise from (40, 12) over (0, 52) to (-40,
            // 12), then from (-40, -12) under (0, -52) to (40, -12). The straight sides get no
            // points of their own: one is the jump between the ends, the other is closed by the
            // line's loop flag.
            float a = Engine::kPi * (end == 0 ? 0 : 1) + Engine::kPi * i / kSegments;
            outline.push_back({kAreaRadius * std::cos(a), cy + kAreaRadius * std::sin(a), 0});
        }
    }
    // An offset of half the width puts a stroke's inner rim exactly on the edge: the 3.0 wide band
    // covers 0 to 3 units beyond it, the 1.0 wide one 0 to 1. The thin line has no offset and is
    // centred on the edge. Being additive, the strokes brighten towards the edge where they
    // overlap.
    struct Stroke {
        float width, offset;
        Color color;
    };
    for (const Stroke& s : {Stroke{3.0f, 1.5f, Color(1, 0.12f, 0.18f, 0.22f)}, Stroke{1.0f, 0.5f, Color(1, 0.2f, 0.25f, 0.45f)},
                            Stroke{0.18f, 0, Color(1, 0.45f, 0.45f, 0.95f)}}) {
        GameObject* go = Child(field, "Edge");
        auto* line = go->AddComponent<Engine::LineRenderer>();
        std::vector<Vector3> points;
        // Outwards from the edge: the band lies beyond it.
        for (Vector3 p : outline) {
            // The outward direction is taken from the centre of the nearer round end. Between the
            // ends it is taken from the axis at the same height, which gives a purely horizontal
            // push. At the joints both give the same direction, so rounding there does no harm.
            Vector2 c{0, p.y > 0 ? half : -half};
            if (std::fabs(p.y) < half) c = {0, p.y};
            Vector2 out = (p.xy() - c).Normalized();
            points.push_back(Vector3(p.xy() + out * s.offset));
        }
        line->SetPositions(std::move(points));
        line->loop = true;
        line->startWidth = line->endWidth = s.width;
        line->startColor = line->endColor = s.color;
        line->blend = Engine::BlendMode::Additive;
        line->sortingOrder = kFieldOrder;
    }
}

// The red field is handed to the Area inactive and is not switched on here, unlike the area object
// itself.
Velorin::Area* BuildArea(GameObject& mission) {
    GameObject* go = Child(mission, "Area", {}, false);
    go->AddComponent<Engine::CapsuleCollider>(kAreaRadius, kAreaLength, Engine::CapsuleDirection::Vertical);
    GameObject* field = Child(*go, "RedField", {}, false);
    BuildRedField(*field);
    auto* area = go->AddComponent<Velorin::Area>();
    area->redFieldGo = field;
    go->SetActive(true);
    return area;
}

// Star tiles of side tile, n × n of them centred on the origin, at depth z.
GameObject* StarLayer(GameObject& space, const char* name, const char* sprite, float z, float tile, int n) {
    GameObject* layer = Child(space, name, {0, 0, z});
    auto picture = Art::Get("World", sprite);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Subtracting (n - 1) / 2 centres the grid for odd and even n alike. With n = 8 and
            // tile = 24 the centres run from -84 to 84 and the tiles cover 192 units a side.
            Vector3 at{(i - (n - 1) * 0.5f) * tile, (j - (n - 1) * 0.5f) * tile, 0};
            Picture(*Child(*layer, "Tile", at), picture, {tile, tile}, kBackOrder + 2, Engine::BlendMode::Additive);
        }
    return layer;
}

constexpr int kNebulaDivisor = 4;

// Behind the plane, so that the perspective camera gives them parallax: a nebula, a second nebula, a
// layer of stars; and behind all of them the sky, which keeps with the camera.
Velorin::Space* BuildSpace(GameObject& mission, Velorin::NavMesh& navMesh) {
    GameObject* go = Child(mission, "Space", {}, false);
    auto* space = go->AddComponent<Velorin::Space>();
    // All four pictures are collected, though only the first two are shown at the start: the
    // layers below pick theirs by index, 0 and 1.
    for (int i = 1; i <= 4; ++i) space->nebulas.push_back(Art::Get("World", "Nebula_" + std::to_string(i)));
    // Its pictures, one per output size, are shared by every map of the process. Its light leads the
    // nebulae's layer, and its stars come after it, under the near stars.
    auto* sky = Child(*go, "Backdrop", {})->AddComponent<Backdrop>();
    sky->seed = 17;
    sky->sortingOrder = kBackOrder;
    sky->resolutionDivisor = kNebulaDivisor;
    auto* skyStars = Child(*go, "Sky Stars", {})->AddComponent<SkyStars>();
    skyStars->seed = sky->seed;
    skyStars->sortingOrder = kBackOrder + 2;
    struct Layer {
        const char* name;
        float z, size;
        int nebula;
        Color tint;
    };
    for (const Layer& l : {Layer{"Nebula Back", 60, 220, 0, Color(0.45f, 0.3f, 0.85f, 0.55f)},
                           Layer{"Nebula Front", 30, 150, 1, Color(0.2f, 0.55f, 0.9f, 0.4f)}}) {
        auto* r = Picture(*Child(*go, l.name, {0, 0, l.z}), space->nebulas[static_cast<size_t>(l.nebula)],
                          {l.size, l.size}, kBackOrder + 1, Engine::BlendMode::Additive, l.tint);
        // Smooth light magnified many times: a quarter of the resolution shows the same.
        r->resolutionDivisor = kNebulaDivisor;
        // The same renderer goes to both the Space and the NavMesh, in the same order, so both
        // hold the back layer first and the front layer second.
        space->layers.push_back(r);
        navMesh.spaceRenderers.push_back(r);
    }
    space->stars.push_back(StarLayer(*go, "Stars Near", "Stars_Near", 18, 24, 8));
    // Must stay after the loop that loads the pictures, since the NavMesh takes the list as it
    // stands at this point.
    navMesh.nebulas = space->nebulas;
    go->SetActive(true);
    return space;
}

// The zones straddle the edge of the play area. Zone 1 at (-30, -40) lies about 41 units from the
// lower round end's centre (0, -12), whose radius is 40, so its circle of radius 3 reaches about 2
// units inside. Their order matters: BuildMissionMap takes the first child as the tutorial's
// start.
Velorin::FreeZones* BuildZones(GameObject& mission) {
    GameObject* go = Child(mission, "FreeZones", {}, false);
    for (auto [name, at] : {std::pair{"Zone 1", Vector2{-30, -40}}, std::pair{"Zone 2", Vector2{30, 40}}})
        Child(*go, name, Vector3(at))->AddComponent<Engine::CircleCollider>(kZoneRadius);
    auto* zones = go->AddComponent<Velorin::FreeZones>();
    go->SetActive(true);
    return zones;
}

GameObject* BuildUfo(GameObject& mission, Engine::NavAgent* agent) {
    // Parked far above the map and left inactive, since nothing here gives it a real starting
    // place.
    GameObject* go = Child(mission, "Ufo", {0, 10000, 0}, false);
    go->AddComponent<Engine::CircleCollider>(0.85f)->SetLayer(Engine::PhysicsLayer::Ufo);
    GameObject* picture = Child(*go, "Picture");
    Picture(*picture, Art::Get("World", "Ufo_1"), {2.1f, 1.2f}, kUfoOrder);
    struct Emitter {
        const char* name;
        bool loop;
        float rate;
        Engine::MinMax lifetime, speed, size;
        Color from, to;
        Engine::BlendMode blend;
    };
    // The order is fixed by the indices used further down: systems[0] is the trail, systems[1] the
    // smoke, systems[2] the sparcles. Add new emitters at the end.
    const Emitter emitters[] = {
        {"Trail", false, 160, {0.4f, 1}, {1.5f, 4}, {0.1f, 0.3f}, Color(0.5f, 1, 0.7f), Color(0.8f, 1, 1),
         Engine::BlendMode::Additive},
        {"Smoke", true, 14, {0.8f, 1.6f}, {0.3f, 0.9f}, {0.35f, 0.7f}, Color(0.35f, 0.35f, 0.4f, 0.7f),
         Color(0.2f, 0.2f, 0.22f, 0.5f), Engine::BlendMode::Alpha},
        {"Sparcles", true, 22, {0.2f, 0.45f}, {1.5f, 3.5f}, {0.05f, 0.12f}, Color(1, 0.9f, 0.5f), Color(1, 0.55f, 0.2f),
         Engine::BlendMode::Additive},
    };
    std::vector<Engine::ParticleSystem*> systems;
    for (const Emitter& e : emitters) {
        auto* ps = Child(*go, e.name)->AddComponent<Engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = e.loop;
        // The trail is a single burst: 160 a second for 0.3 seconds makes about 48 particles,
        // within the limit of 80 set below. The looping emitters stay under it too, the smoke with
        // about 22 alive at most (14 a second * 1.6 seconds).
        ps->duration = e.loop ? 5 : 0.3f;
        ps->rateOverTime = e.rate;
        ps->radius = 0.6f;
        ps->startLifetime = e.lifetime;
        ps->startSpeed = e.speed;
        ps->startSize = e.size;
        ps->startColorMin = e.from;
        ps->startColorMax = e.to;
        ps->blend = e.blend;
        // Particles stay where they were emitted instead of moving along with the UFO, which is
        // what leaves a trail behind it.
        ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        ps->useColorOverLifetime = true;
        // White to transparent white keeps each particle's own start colour and only fades it out,
        // so no particle vanishes abruptly.
        ps->colorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
        ps->sortingOrder = kUfoOrder - 1;
        ps->maxParticles = 80;
        systems.push_back(ps);
    }
    auto* ufo = go->AddComponent<Velorin::Ufo>();
    ufo->trailPs = systems[0];
    ufo->smokePs = systems[1];
    ufo->sparclesPs = systems[2];
    ufo->spriteRenderer = picture->GetComponent<Engine::SpriteRenderer>();
    // The first sprite is the one the picture already shows.
    for (const char* name : {"Ufo_1", "Ufo_2", "Ufo_3"}) ufo->sprites.push_back(Art::Get("World", name));
    ufo->ufoAgent = agent;
    return go;
}

// The object is returned inactive with its lists only partly filled. BuildSpace adds the nebulae,
// and BuildMissionMap adds the zones, the obstacles and the UFO.
Velorin::NavMesh* BuildNavigation(GameObject& mission) {
    GameObject* go = Child(mission, "Navigation", {}, false);
    auto* navMesh = go->AddComponent<Velorin::NavMesh>();
    navMesh->radius = kNavigationRadius;
    navMesh->surface.cellSize = 0.5f;
    // An upper bound for the agents' size; the UFO's agent below, at 0.9, has to stay within it.
    navMesh->surface.maxAgentRadius = 1;
    for (int i = 0; i < kLayouts; ++i)
        navMesh->shufflesConfigs.push_back(
            {i, Velorin::TutorialSteps::None, "Shuffles/Shuffle_" + std::to_string(i) + ".json"});
    for (int i = 0; i < kRandomPictures; ++i)
        navMesh->planetsRandom.push_back(Art::Get("Planets", "Planet_" + std::to_string(i)));
    GameObject* agentGo = Child(*go, "UfoAgent");
    auto* agent = agentGo->AddComponent<Engine::NavAgent>();
    agent->SetRadius(0.9f);
    navMesh->ufoAgent = agent;
    return navMesh;
}

// Two pools are involved for each rain. The Pool on the rain's own object holds what falls, while
// rain->pool points at the shared world pool passed in as effects.
void BuildRains(GameObject& mission, Framework::Pool& effects) {
    GameObject* rains = Child(mission, "Rains");
    for (const RainDesign& d : kRains) {
        GameObject* go = Child(*rains, d.name, {}, false);
        auto* pool = go->AddComponent<Framework::Pool>();
        AddRainFamily(*pool, "Meteor", d.kind, 3);
        auto* rain = go->AddComponent<Velorin::MeteorRain>();
        // The meteor rain lets mines fall too, while the run allows them (SetFunc("Mine", ...)).
        if (d.kind == MeteorKind::Meteor) {
            // The family name must match the entry in meteorsNames below, as the rain asks for its
            // objects by those names.
            AddRainFamily(*pool, "Mine", MeteorKind::Mine, 2);
            rain->meteorsNames = {"Meteor", "Mine"};
        }
        rain->pool = &effects;
        rain->size = d.size;
        if (d.kit) rain->getEffectName = "KitGlow";
        go->SetActive(true);
    }
}

// Registers what the map is made of, once per world.
void EnsureTemplates(Engine::World& world) {
    // This one template stands for the whole set: if it is found, registration is skipped
    // altogether. Registering it separately beforehand would leave the others out.
    if (!world.resources().Find("Prefabs/World/PlasmaBunch")) RegisterWorldTemplates(world);
}

}  // namespace

// The root stays inactive until the last step, so the Mission is switched on only when all its
// references are set.
Engine::GameObject* BuildMissionMap(Engine::GameObject& parent) {
    Engine::World& world = parent.world();
    EnsureTemplates(world);
    GameObject* go = Child(parent, "Mission", {}, false);

    // The world pool first: the run takes the first pool of its subtree as its own.
    GameObject* poolGo = Child(*go, "Pool", {}, false);
    // The pool is filled before it is switched on, and it must exist before BuildRains, which
    // hands it to every rain.
    BuildWorldPool(*poolGo);
    poolGo->SetActive(true);
    auto* effects = poolGo->GetComponent<Framework::Pool>();

    // Built before the space, the bodies and the UFO because each of them needs it: for its
    // renderer list, for its obstacles and for its agent.
    Velorin::NavMesh* navMesh = BuildNavigation(*go);
    BuildSpace(*go, *navMesh);
    BuildArea(*go);
    Velorin::FreeZones* zones = BuildZones(*go);
    navMesh->freeZones = zones;
    for (const BodyDesign& d : kBodies) {
        Velorin::Entity* body = AddBody(*go, d);
        // The obstacle is a separate object under Navigation, at the body's starting place and 0.8
        // wider than its disc: 4.0 for the sun's 3.2. The bundle ties the two together, so
        // whatever moves a body can find the obstacle that belongs to it.
        auto* obstacle = Child(navMesh->gameObject(), std::string("Obstacle ") + d.name, Vector3(d.at))
                             ->AddComponent<Engine::NavObstacle>(d.disc + 0.8f);
        navMesh->obstacleBundles.push_back({false, body, obstacle});
    }
    // Starts at the origin, which is also where the sun stands before any layout.
    GameObject* to = Child(*go, "To");
    GameObject* bunches = Child(*go, "BunchesArea", {}, false);  // read for its radius; never in contacts
    auto* bunchCircle = bunches->AddComponent<Engine::CircleCollider>(kBunchArea);
    BuildRains(*go, *effects);
    GameObject* ufo = BuildUfo(*go, navMesh->Agent());
    navMesh->ufo = ufo;
    // Without a Core at or above the parent the UFO's core is left as it was, and the map is still
    // built.
    if (auto* core = parent.GetComponentInParent<Velorin::Core>()) ufo->GetComponent<Velorin::Ufo>()->core = core;

    auto* mission = go->AddComponent<Velorin::Mission>();
    mission->to = to;
    mission->freeZones = zones;
    mission->navMesh = navMesh;
    // Relies on BuildZones creating Zone 1 first.
    mission->tutorialStartGo = &zones->transform().GetChild(0)->gameObject();
    mission->tutorialToGo = to;
    mission->bunchesAreaCollider = bunchCircle;
    // The program installs the navigation square itself; a world without one gets the map's own.
    if (!Engine::Navigation::Of(world)) navMesh->CreateMesh();
    go->SetActive(true);
    return go;
}

// Call this after BuildMissionMap with the same parent: the sky parts are looked up once, here,
// and a map built later would not receive the camera.
Velorin::ActionCamera* BuildActionCamera(Engine::GameObject& parent) {
    GameObject* go = Child(parent, "ActionCamera", {0, 0, -45}, false);
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->fieldOfView = 60;
    // Has to reach past the deepest layer from the farthest height: the back nebula at z = 60 is
    // 160 units away when the camera stands at -100.
    camera->farClipPlane = 400;
    camera->backgroundColor = Color::FromBytes(3, 4, 12);
    auto* action = go->AddComponent<Velorin::ActionCamera>();
    // Heights are negative because the camera stands on the negative side of the plane z = 0 and
    // the background lies on the positive side; nearer means closer to zero.
    action->nearestZ = -19;
    action->farestZ = -30;
    // At 100 units a 60 degree view spans about 115 along the axis the angle is measured on (2 *
    // 100 * tan 30), which is more than the area's 104.
    action->mapZ = -100;
    // Equal to the z the object is created with above; change both together.
    action->startZ = -45;
    action->zStep = 1.5f;
    action->halfDiagCrossingTime = 1.1f;
    action->fov = camera->fieldOfView;
    action->zFollowTime = 0.8f;
    action->startFollowTime = 1.6f;
    action->mapPosFollowTime = 0.34f;
    // Close behind the target the camera eases; far behind it catches up fast.
    action->posFollowTimeCurve = Engine::AnimationCurve::EaseInOut(0, 0.3f, 1, 0.07f);
    action->posFollowMaxDistance = 3;
    action->shakeMaxDistance = 9;
    action->mouseWheelZDelta = 2;
    // Rocket destroyed, comet, meteor or asteroid.
    action->shakes = {{0.7f, 0.9f}, {0.45f, 0.55f}, {0.3f, 0.32f}};
    action->shakeCurve = Engine::AnimationCurve({{0, 1, 0, -1.5f}, {1, 0, -0.5f, 0}});
    if (auto* core = parent.GetComponentInParent<Velorin::Core>()) action->core = core;
    // The flag makes the search include inactive objects, so sky parts under a map that is
    // switched off get the camera as well.
    for (SkyPart* sky : parent.GetComponentsInChildren<SkyPart>(true)) sky->camera = camera;
    go->SetActive(true);
    return action;
}

// Summed from the same table the belts are built from, so it cannot drift from the map. With the
// present rows it gives 56: 12 for the Sun, 8 for Gargantua and 36 for the planets.
int MissionMapPlasma() {
    int plasma = 0;
    for (const BodyDesign& d : kBodies)
        for (const BeltDesign& b : d.belts) plasma += b.kind == K::Plasma ? b.count : 0;
    return plasma;
}

int MissionMapLayoutCount() { return kLayouts; }

// Matching is by object name, so the order of the search does not matter. Rains with other names
// are ignored, a missing one stays null, and if two share a name the one found later wins.
std::array<Velorin::MeteorRain*, kMissionRainCount> MissionRains(Engine::GameObject& map) {
    std::array<Velorin::MeteorRain*, kMissionRainCount> rains{};
    for (Velorin::MeteorRain* rain : map.GetComponentsInChildren<Velorin::MeteorRain>(true))
        for (size_t i = 0; i < kMissionRainCount; ++i)
            if (rain->gameObject().name() == kRains[i].name) rains[i] = rain;
    return rains;
}

// The result points into balance itself, so it is valid only while that object lives and its
// record is not replaced.
const Velorin::Data::RainData* MissionRainData(const Velorin::Data::BalanceData& balance, size_t index) {
    if (!balance.rains) return nullptr;
    const auto& m = balance.rains->meteors;
    const auto& k = balance.rains->kits;
    // Holds the address of each optional record, or null where the whole meteors or kits group is
    // absent, so building the table reads no missing group. The order must match kRains.
    const std::optional<Velorin::Data::RainData>* records[kMissionRainCount] = {
        m ? &m->lightning : nullptr, m ? &m->meteor : nullptr,  m ? &m->comet : nullptr,
        k ? &k->bullet : nullptr,    k ? &k->shield : nullptr,  k ? &k->shockwave : nullptr,
        k ? &k->forsage : nullptr,   k ? &k->slowMotion : nullptr, k ? &k->med : nullptr};
    // The range check has to come first, since the tests after it index the table. They then cover
    // an absent group and, separately, a group present without this record.
    if (index >= kMissionRainCount || !records[index] || !*records[index]) return nullptr;
    return &**records[index];
}

}  // namespace Content

/*
 * Builds the rocket and its effects in code and hands them over as named templates. Effects() is
 * the one table behind both the registered effect templates and the pool families, so names and
 * counts are changed in one place. BuildEffect turns a table row into an object with a particle
 * child per layer, while BuildRocket fills two inner pools with the skin and trail templates and
 * hangs smoke, sparks, glow and gun points on the rocket. RegisterRunTemplates has to run before
 * AddRunFamilies and BuildRocket, because both look the templates up by path straight away.
 */
#include "content/run_templates.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/art/art_parts.h"
#include "content/sound/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"  // the flagpole's header holds a camera handle
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/hud_flagpole.h"
#include "framework/pool.h"
#include "game/run/rocket.h"
#include "game/run/skin.h"
#include "game/run/trail.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::MinMax;
using Engine::ParticleSystem;

// One particle layer of an effect: a burst (looping false) or a stream over `duration`.
struct Layer {
    int particles;  // per burst, or per second for a stream
    // Each is a low and high bound, in the order speed, lifetime, size. The table fills layers by
    // position, so a field added in the middle would shift every value after it.
    MinMax speed, lifetime, size;
    Color from, to;
    float drag = 1.5f;
    float radius = 0;  // particles start inside it
    bool stream = false;
    float duration = 0.05f;
    float z = 0;  // depth of the layer (positive: behind the plane)
};

// Filled by position too. The members with defaults come last, so a row can stop early: one that
// ends after its sound gets volume 1, the default life bounds and no events.
struct RunEffect {
    const char* name;
    int count;  // instances made with the pool
    std::vector<Layer> layers;
    const char* sound;  // empty: silent
    float volume = 1;
    // The two life bounds go to the Effect unchanged. The paralysis rows set both to 2, matching
    // the 2 seconds their particle stream lasts; change the three together.
    float minLife = 0.2f;
    float maxLife = 1000;
    std::vector<Framework::Effect::Event> events = {};
};

// Drawing order: the rocket over the map's bodies, belts, meteors and bullets, its effects over it; the
// sky's flash just over the backdrop.
constexpr int kExhaustOrder = 10, kRocketOrder = 11, kSmokeOrder = 12, kEffectOrder = 13, kSkyOrder = -99;

Color C(const char* hex) { return Art::Hex(hex); }
Color Shade(Color c, float k) { return Art::Shade(c, k); }

// These three layers are shared between effects, so an edit here shows in every row that lists
// them. They are initialised as globals, before any function of this file is called, so Art::Hex
// must not depend on a global set up in another source file.
const Layer kFire{90, {2, 7}, {0.5f, 1.2f}, {0.18f, 0.5f}, C("#FFE066"), C("#FF3D1F")};
// Also the look of the rocket's own smoke in BuildRocket, which takes the speeds, sizes and
// colours but passes its own rate of 18 in place of the 30 here.
const Layer kSmoke{30, {0.4f, 1.8f}, {1, 2}, {0.4f, 0.8f}, C("#6E6A70").WithAlpha(0.6f), C("#2A282E").WithAlpha(0.4f)};
const Layer kSparks{40, {5, 11}, {0.2f, 0.6f}, {0.05f, 0.12f}, Color::White(), C("#FFD27A")};

// Builds a fresh list on each call; registration and the pool families each walk their own copy.
// To read a row, match it to the struct: in the first layer of "PlasmaEarned" the trailing 2 and
// 0.2 are drag and radius, and in "Paralysed" the trailing 1.5, 0.6, true, 2 are drag, radius,
// stream and duration.
std::vector<RunEffect> Effects() {
    return {
        // The rocket's death: its "YouLose" comes once the hull has broken up.
        {"RocketExplosion", 2, {kFire, kSmoke, kSparks}, "Explosion", 1, 1.5f, 1000, {{"YouLose", 1.2f}}},
        {"SilentExplosion", 4, {kFire, kSparks}, ""},
        {"PlasmaEarned", 6,
         {{28, {3, 3.5f}, {0.25f, 0.35f}, {0.08f, 0.12f}, C("#9FF6FF"), C("#2BB8FF"), 2, 0.2f},
          {10, {0.3f, 1}, {0.2f, 0.5f}, {0.06f, 0.14f}, Color::White(), C("#7FE9FF")}},
         "PlasmaPick", 0.7f},
        {"PlasmaEarnedWithoutWave", 6, {{10, {0.3f, 1}, {0.2f, 0.5f}, {0.06f, 0.14f}, Color::White(), C("#7FE9FF")}},
         "PlasmaPick", 0.7f},
        {"AsteroidExplosion", 4,
         {{30, {1, 4}, {0.4f, 0.9f}, {0.08f, 0.25f}, C("#B59A7E"), C("#5B4A3C")},
          {12, {0.3f, 1}, {0.6f, 1.2f}, {0.3f, 0.6f}, C("#8A7A6E").WithAlpha(0.5f), C("#3C342E").WithAlpha(0.3f)}},
         "Thump"},
        {"MeteorExplosion", 4, {{50, {2, 6}, {0.3f, 0.8f}, {0.12f, 0.35f}, C("#FFB347"), C("#FF5A1F")}, kSparks},
         "Explosion", 0.6f},
        {"LightningExplosion", 3, {{45, {4, 10}, {0.15f, 0.4f}, {0.05f, 0.14f}, Color::White(), C("#7FB8FF")}}, "Zap"},
        {"MineExplosionAnnihilation", 6, {{16, {1, 3}, {0.2f, 0.4f}, {0.08f, 0.18f}, C("#FF8A8A"), C("#FF2A2A")}}, ""},
        {"UltaShieldAnnihilation", 6, {{16, {1, 3}, {0.2f, 0.4f}, {0.08f, 0.18f}, C("#BFE6FF"), C("#3D8BFF")}}, ""},
        {"GreenBodyExplosion", 3, {{30, {1.5f, 5}, {0.25f, 0.6f}, {0.08f, 0.22f}, C("#C8FFB0"), C("#2BD86B")}}, "Thump"},
        {"LaserBodyExplosion", 3, {{24, {1.5f, 5}, {0.2f, 0.5f}, {0.06f, 0.18f}, C("#FFC2E8"), C("#FF2A6E")}}, "Thump"},
        // Held on the rocket (or the UFO) for as long as the paralysis lasts.
        {"Paralysed", 2,
         {{50, {0.5f, 2}, {0.15f, 0.35f}, {0.04f, 0.1f}, Color::White(), C("#7FB8FF"), 1.5f, 0.6f, true, 2}},
         "Zap", 0.5f, 2, 2},
        {"UfoParalysed", 1,
         {{50, {0.5f, 2}, {0.15f, 0.35f}, {0.05f, 0.12f}, Color::White(), C("#7FB8FF"), 1.5f, 1.0f, true, 2}},
         "Zap", 0.5f, 2, 2},
        // The sky flashes far behind the map.
        {"Lightning", 1,
         {{6, {0, 0}, {0.12f, 0.3f}, {180, 240}, C("#DDEBFF").WithAlpha(0.12f), C("#9FB8FF").WithAlpha(0.06f), 0, 0,
           false, 0.05f, 60}},
         "Thunder", 0.6f},
        {"UltaSlowMotionEnded", 1, {{14, {0.3f, 1}, {0.3f, 0.6f}, {0.06f, 0.12f}, C("#E6C2FF"), C("#8A2BE2")}}, "Click"},
    };
}

// Puts a source on go itself and routes it to the "Sounds" mixer group, so effects and engine
// loops are governed by the same group. Two sounds that must be controlled apart need two objects,
// as in BuildTrail.
void AddSound(GameObject& go, const char* name, float volume, bool loop = false) {
    auto* source = go.AddComponent<Engine::AudioSource>();
    source->clip = Sounds::Get(name);
    source->volume = volume;
    source->loop = loop;
    source->outputAudioMixerGroup = Sounds::Mixer().FindGroup("Sounds");
}

// What every emitter of the run shares: the layer's particles, fading out over their life.
ParticleSystem* NewEmitter(GameObject& parent, const std::string& name, const Layer& l) {
    // The emitter is a child of parent, so it moves and dies with it. The particle count, drag,
    // depth and stream settings of the layer are not applied here; BuildLayer or Emitter sets what
    // it needs afterwards.
    GameObject* go = parent.world().CreateObject(name, &parent.transform());
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // In world space, particles already emitted stay where they are when the parent moves on,
    // which is what leaves smoke behind a flying rocket.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->startSpeed = l.speed;
    ps->startLifetime = l.lifetime;
    ps->startSize = l.size;
    ps->startColorMin = l.from;
    ps->startColorMax = l.to;
    ps->radius = l.radius;
    ps->useColorOverLifetime = true;
    // The colour keys are white at both ends and only the alpha runs from 1 to 0, so the fade
    // leaves the hue to the start colours.
    ps->colorOverLifetime = Engine::Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
    ps->sortingOrder = kSmokeOrder;
    return ps;
}

// Turns a layer into a one-shot emitter; the index keeps the children's names apart. It overrides
// some of what NewEmitter set, so it must run its assignments after that call.
void BuildLayer(GameObject& parent, const Layer& l, int index) {
    ParticleSystem* ps = NewEmitter(parent, "Particles_" + std::to_string(index), l);
    ps->transform().SetLocalPosition({0, 0, l.z});
    ps->looping = false;
    // A stream moves with the object that carries it, so sparks of a paralysis stay around the
    // moving rocket. Bursts keep world space.
    if (l.stream) ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->duration = l.stream ? l.duration : 0.05f;
    // A burst squeezes its count into 0.05 seconds: 90 particles become a rate of 1800 a second,
    // which gives 90 in that time. A stream uses its count directly as the rate, so 50 over 2
    // seconds gives about 100. The duration must be set first, as it is the divisor.
    ps->rateOverTime = l.stream ? static_cast<float>(l.particles) : l.particles / ps->duration;
    // A burst has room for one particle more than its count, in case rounding emits an extra one.
    // A stream may hold one second's worth, which is enough while lifetimes stay below a second:
    // 50 a second living up to 0.35 seconds is about 18 alive at once.
    ps->maxParticles = l.stream ? l.particles : l.particles + 1;
    ps->drag = l.drag;
    // Any positive depth sends a layer to the sky's order, behind the rocket and everything else
    // here. The lightning's depth of 60 therefore draws at -99, while a layer left at depth 0
    // draws at 13, over the rocket.
    ps->sortingOrder = l.z > 0 ? kSkyOrder : kEffectOrder;
}

void BuildEffect(const RunEffect& e, GameObject& go) {
    auto* effect = go.AddComponent<Framework::Effect>();
    effect->minLifeTime = e.minLife;
    effect->maxLifeTime = e.maxLife;
    effect->events = e.events;
    for (size_t i = 0; i < e.layers.size(); ++i) BuildLayer(go, e.layers[i], static_cast<int>(i));
    // Tests the first character, so the name may be empty but must not be null. An effect with an
    // empty name gets no audio source at all.
    if (*e.sound) AddSound(go, e.sound, e.volume);
}

std::string RunPath(std::string_view name) { return "Prefabs/Run/" + std::string(name); }

// --- the rocket's skins and trails ---

// A trail's colours: its exhaust, hotter when forsage burns.
struct TrailStyle {
    const char* head;
    const char* tail;
};
// One row per trail, in the order of the trail numbers. If kTrailCount grows without a new row
// here, the added entries hold null colour strings.
const TrailStyle kTrails[kTrailCount] = {
    {"#9FF6FF", "#1E6BFF"}, {"#FFE08A", "#FF5A1F"}, {"#D2FFB0", "#13B86B"}, {"#FFC2F4", "#8A2BE2"}};

void BuildSkin(GameObject& go, int number) {
    auto* picture = go.AddComponent<Engine::SpriteRenderer>();
    picture->sprite = Art::Get("Ships", "Skin_" + std::to_string(number));
    picture->sortingOrder = kRocketOrder;
    // Read after the sprite is assigned, since the collider and the anchor are both derived from
    // the picture's size.
    const Engine::Vector2 size = picture->DrawnSize();
    // The circle is narrower than the picture, so the wing tips and empty corners don't count as
    // hits: a picture 2 units wide gets a radius of 0.64, about two thirds of its width across.
    go.AddComponent<Engine::CircleCollider>(size.x * 0.32f);
    GameObject* anchor = go.world().CreateObject("TrailAnchor", &go.transform());
    // The nozzles sit this far up from the picture's bottom (34 of its 192 pixels).
    anchor->transform().SetLocalPosition({0, -size.y * 0.5f + size.y * (24.0f / 192), 0});
    go.AddComponent<Velorin::Skin>();
}

// Makes either flame of a trail. The forsage one has a narrower cone, faster and larger particles,
// a higher rate and a brightened head colour; sharing the rest keeps the two in the same style.
ParticleSystem* Exhaust(GameObject& parent, const char* name, const TrailStyle& s, bool forsage) {
    GameObject* go = parent.world().CreateObject(name, &parent.transform());
    go->transform().SetLocalPosition({0, -0.1f, 0});
    go->transform().SetLocalAngle(180);  // blowing backwards
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->angle = forsage ? 7 : 12;
    ps->radius = forsage ? 0.08f : 0.05f;
    ps->rateOverTime = forsage ? 150 : 110;
    ps->startSpeed = forsage ? MinMax{5, 7} : MinMax{2, 3};
    ps->startLifetime = forsage ? MinMax{0.2f, 0.35f} : MinMax{0.2f, 0.35f};
    ps->startSize = forsage ? MinMax{0.16f, 0.3f} : MinMax{0.13f, 0.22f};
    ps->startColorMin = forsage ? Shade(C(s.head), 1.2f) : C(s.head);
    ps->startColorMax = C(s.tail);
    ps->useColorOverLifetime = true;
    // Particles shift towards the tail colour while their alpha falls from 0.9 to 0, and the next
    // line shrinks them to 0.3 of their size, so one born at 0.2 ends at 0.06.
    ps->colorOverLifetime = Engine::Gradient({{Color::White(), 0}, {C(s.tail), 1}}, {{0.9f, 0}, {0, 1}});
    ps->sizeOverLifetime = Engine::AnimationCurve::Linear(0, 1, 1, 0.3f);
    ps->sortingOrder = kExhaustOrder;
    return ps;
}

void BuildTrail(GameObject& go, int number) {
    // Trail numbers start at 1 and the table at 0, so number must lie between 1 and kTrailCount;
    // nothing checks it here.
    const TrailStyle& s = kTrails[number - 1];
    auto* line = go.AddComponent<Engine::TrailRenderer>();
    line->time = 0.4f;
    line->startWidth = 0.25f;
    line->colorGradient = Engine::Gradient::TwoColors(C(s.head), C(s.tail).WithAlpha(0));
    // The line, like both exhausts, starts switched off, so a trail taken from its pool shows
    // nothing until something turns it on.
    line->emitting = false;
    auto* trail = go.AddComponent<Velorin::Trail>();
    trail->thrustPs = Exhaust(go, "Thrust", s, false);
    trail->forsagePs = Exhaust(go, "Forsage", s, true);
    AddSound(*go.world().CreateObject("EngineSound", &go.transform()), "EngineHum", 0.35f, true);
    AddSound(*go.world().CreateObject("ForsageSound", &go.transform()), "ForsageRoar", 0.5f, true);
}

// A continuous emitter, off until it is started.
ParticleSystem* Emitter(GameObject& parent, const char* name, const Layer& l, float rate) {
    ParticleSystem* ps = NewEmitter(parent, name, l);
    ps->rateOverTime = rate;
    return ps;
}

}  // namespace

void RegisterRunTemplates(Engine::World& world) {
    Engine::Resources& resources = world.resources();
    // The builder captures the row by value. The list is a temporary that is gone once the loop
    // ends, while the template is built from later, so a reference would dangle.
    for (const RunEffect& e : Effects())
        resources.Register(RunPath(e.name), Engine::Template{e.name, false, [e](GameObject& go) { BuildEffect(e, go); }});
    for (int n = 1; n <= kSkinCount; ++n) {
        std::string name = "Skin_" + std::to_string(n);
        resources.Register("Prefabs/Skins/" + name, Engine::Template{name, false, [n](GameObject& go) { BuildSkin(go, n); }});
    }
    for (int n = 1; n <= kTrailCount; ++n) {
        std::string name = "Trail_" + std::to_string(n);
        resources.Register("Prefabs/Trails/" + name,
                           Engine::Template{name, false, [n](GameObject& go) { BuildTrail(go, n); }});
    }
}

// The family is named by the plain effect name and its template is found under the "Prefabs/Run/"
// path. The number of instances comes from the row, for example 6 for "PlasmaEarned" and 1 for
// "Lightning".
void AddRunFamilies(Framework::Pool& pool) {
    Engine::Resources& resources = pool.world().resources();
    for (const RunEffect& e : Effects())
        pool.objectsConfigs.push_back({e.name, resources.Find(RunPath(e.name)), e.count, true, "Self", true});
}

// Adds to go and returns its Rocket component, which go owns. The objects made here are children
// of go, so offsets are in the rocket's own space, with its nose towards positive y.
Velorin::Rocket* BuildRocket(GameObject& go) {
    Engine::World& world = go.world();
    auto* rocket = go.AddComponent<Velorin::Rocket>();
    Engine::Resources& resources = world.resources();

    GameObject* skins = world.CreateObject("Skins", &go.transform());
    rocket->skins = skins->AddComponent<Framework::Pool>();
    // One instance of each skin is enough, as the pool belongs to this rocket. The names must
    // match those used in RegisterRunTemplates; the trails below follow the same scheme.
    for (int n = 1; n <= kSkinCount; ++n) {
        std::string name = "Skin_" + std::to_string(n);
        rocket->skins->objectsConfigs.push_back({name, resources.Find("Prefabs/Skins/" + name), 1, false});
    }
    GameObject* trails = world.CreateObject("Trails", &go.transform());
    rocket->trails = trails->AddComponent<Framework::Pool>();
    for (int n = 1; n <= kTrailCount; ++n) {
        std::string name = "Trail_" + std::to_string(n);
        rocket->trails->objectsConfigs.push_back({name, resources.Find("Prefabs/Trails/" + name), 1, false});
    }

    rocket->smokePs = Emitter(go, "Smoke", kSmoke, 18);
    // The layer's count is 0 because Emitter ignores it; the rate of 30 at the end is what sets
    // the density.
    rocket->sparclesPs = Emitter(go, "Sparcles", {0, {1, 3}, {0.2f, 0.5f}, {0.04f, 0.09f}, C("#FFF6C4"), C("#FF7A1A")}, 30);
    GameObject* glow = world.CreateObject("Glow", &go.transform());
    auto* glowPicture = glow->AddComponent<Engine::SpriteRenderer>();
    glowPicture->sprite = Art::Get("UI", "Glow");
    glowPicture->size = {4, 4};
    glowPicture->color = C("#FFE066").WithAlpha(0.5f);
    // Shares the exhaust's order, 10, so the glow lies behind the skin, which draws at 11.
    glowPicture->sortingOrder = kExhaustOrder;
    rocket->glowGo = glow;
    // Empty objects that mark positions: one ahead of the nose and a pair mirrored at 0.35 to
    // either side, a little further back.
    rocket->GunGo = world.CreateObject("Gun", &go.transform());
    rocket->GunGo->transform().SetLocalPosition({0, 1, 0});
    rocket->GunLeftGo = world.CreateObject("GunLeft", &go.transform());
    rocket->GunLeftGo->transform().SetLocalPosition({-0.35f, 0.6f, 0});
    rocket->GunRightGo = world.CreateObject("GunRight", &go.transform());
    rocket->GunRightGo->transform().SetLocalPosition({0.35f, 0.6f, 0});
    world.CreateObject("Flagpole", &go.transform())->AddComponent<Framework::HUDFlagpole>();
    return rocket;
}

}  // namespace Content

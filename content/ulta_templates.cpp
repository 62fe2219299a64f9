/*
 * Builds every ulta effect in code: each builder takes a bare object and adds colliders, additive
 * pictures, sparks, a clip and the component that runs it. Tables pair a name with a builder and a
 * pool count; RegisterUltaTemplates files the builders under a path, and the pools later look up
 * the same paths, so registration comes first. The public Build functions instead fit out objects
 * the caller has made. Much of the wiring goes by name: clip tracks find their child by it, and so
 * does the cannon range its pool.
 */
#include "content/ulta_templates.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/run/cannon_range.h"
#include "game/run/circle.h"
#include "game/run/collidable_with_layers.h"
#include "game/run/reaper.h"
#include "game/run/reaper_effect.h"
#include "game/run/rocket_ulta.h"
#include "game/run/rotator.h"
#include "game/run/shield_effect.h"
#include "game/run/shock_wave_effect.h"
#include "game/run/slow_motion_effect.h"
#include "game/run/stopable_ulta_effect.h"
#include "game/screens/aim.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Keyframe;
using Engine::PhysicsLayer;
using Engine::Vector2;

// The shield's collider, its rim and its bubble are all sized from this, so they change together.
constexpr float kShieldRadius = 2.6f;     // around a rocket 3.8 long
constexpr float kSuperBlastRadius = 2.2f;
// Sparks are drawn one step higher, at 6, over the flash they fly out of.
constexpr int kSortOrder = 5;             // over the rocket

// Registration and the pools' lookup both form the path here, so they cannot drift apart:
// "UltaShield" becomes "Prefabs/Ultas/UltaShield".
std::string PathOf(const std::string& name) { return "Prefabs/Ultas/" + name; }

// Both slopes are zero, so a curve levels off at each key. Where a motion must start or end at
// speed, as in ShockWave and Pull, the keys are written out with slopes of their own.
Keyframe Key(float t, float v) { return {t, v, 0, 0}; }

std::shared_ptr<Engine::Sprite> Look(const char* name) { return Art::Get("Ultas", name); }

// Hangs a square, glowing picture on a child of its own, so that a clip can scale or fade it
// without touching the colliders on the parent. The child's name is also the path a track needs,
// which is why callers read it back from the returned renderer.
Engine::SpriteRenderer* Picture(GameObject& parent, const char* name, std::shared_ptr<Engine::Sprite> sprite,
                                float size, Color color = Color::White()) {
    GameObject* go = parent.world().CreateObject(name, &parent.transform());
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->size = {size, size};
    r->color = color;
    r->blend = Engine::BlendMode::Additive;
    r->sortingOrder = kSortOrder;
    return r;
}

// A clip's length has to reach its last key, or the end of the motion is cut off. Only Cannon's is
// longer than its keys.
std::shared_ptr<Engine::AnimationClip> Clip(float length, std::vector<Engine::AnimationTrack> tracks,
                                            std::vector<Engine::AnimationEvent> events = {}) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = length;
    clip->tracks = std::move(tracks);
    clip->events = std::move(events);
    return clip;
}

// One puff of sparks in world space that fade as they fly.
Engine::ParticleSystem* Sparks(GameObject& parent, int count, Engine::MinMax speed, Engine::MinMax life, Color from,
                               Color to, float size = 0.16f) {
    auto* ps = parent.world().CreateObject("Sparks", &parent.transform())->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.05f;
    // The whole count comes out within the 0.05 s the system runs: 18 sparks give a rate of 360 a
    // second. maxParticles holds the puff to the same number.
    ps->rateOverTime = count / ps->duration;
    ps->maxParticles = count;
    ps->startSpeed = speed;
    ps->startLifetime = life;
    ps->startSize = {size * 0.5f, size};
    ps->startColorMin = from;
    ps->startColorMax = to;
    ps->drag = 2;
    ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->useColorOverLifetime = true;
    ps->colorOverLifetime = Engine::Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
    ps->sizeOverLifetime = Engine::AnimationCurve::Linear(0, 1, 1, 0.4f);
    ps->sortingOrder = kSortOrder + 1;
    return ps;
}

// What an ulta leaves where it destroyed something: a flash and a puff of sparks of its colour.
void Annihilation(GameObject& go, Color color) {
    go.AddComponent<Framework::Effect>()->minLifeTime = 0.1f;
    Engine::SpriteRenderer* flash = Picture(go, "Flash", Art::Get("UI", "Glow"), 1.6f, color);
    Engine::AnimationTrack fade;
    fade.path = flash->gameObject().name();
    // These multiply the picture's 1.6: the flash starts 0.64 across, jumps to 1.92 by 0.08 s,
    // then creeps to 2.4 while the alpha runs out.
    fade.scaleX = fade.scaleY = Engine::AnimationCurve({Key(0, 0.4f), Key(0.08f, 1.2f), Key(0.3f, 1.5f)});
    fade.alpha = Engine::AnimationCurve({Key(0, 1), Key(0.3f, 0)});
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.3f, {fade}));
    Sparks(go, 18, {1.5f, 4}, {0.25f, 0.5f}, Color::White(), color);
}

// --- what sits on the rocket ---

void Shield(GameObject& go) {
    // The collider sits on the root, out of reach of the pop below, so the shield has its full
    // radius from the first frame, while its picture is still small.
    go.AddComponent<Engine::CircleCollider>(kShieldRadius)->SetLayer(PhysicsLayer::Shield);
    go.AddComponent<Velorin::CollidableWithLayers>()->layers = {PhysicsLayer::Asteroid, PhysicsLayer::Meteor,
                                                                PhysicsLayer::UfoBullet};
    // 5.4 across against the collider's 5.2: the picture reaches 4% past the edge that stops
    // things.
    Engine::SpriteRenderer* bubble = Picture(go, "Glow", Look("ShieldBubble"), 2 * kShieldRadius * 1.04f,
                                             Color(0.55f, 0.85f, 1, 0.95f));
    GameObject* rim = go.world().CreateObject("Circle", &go.transform());
    auto* line = rim->AddComponent<Engine::LineRenderer>();
    line->startWidth = line->endWidth = 0.07f;
    line->startColor = line->endColor = Color(0.75f, 0.95f, 1, 0.9f);
    line->blend = Engine::BlendMode::Additive;
    line->sortingOrder = kSortOrder;
    auto* circle = rim->AddComponent<Velorin::Circle>();
    circle->segments = 64;
    circle->radius = kShieldRadius;
    // The bubble pops up around the rocket.
    Engine::AnimationTrack pop;
    pop.path = bubble->gameObject().name();
    // The bubble grows from about 1.6 across, overshoots to 5.8 at 0.18 s and settles at 5.4. The
    // rim is not in the track and stands at full size throughout.
    pop.scaleX = pop.scaleY = Engine::AnimationCurve({Key(0, 0.3f), Key(0.18f, 1.08f), Key(0.3f, 1)});
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.3f, {pop}));
    auto* shield = go.AddComponent<Velorin::ShieldEffect>();
    shield->glow = bubble;
    shield->circle = line;
}

void ShockWave(GameObject& go) {
    // The ring grows to the wave's radius: at scale 1 it is 1 around.
    GameObject* ring = go.world().CreateObject("Ring", &go.transform());
    // Collider and picture share the child, so one scale grows both. At scale 8 the collider
    // reaches 8 and the picture, 1.1 in radius at scale 1, reaches 8.8. The sparks hang on the
    // root instead and keep their size.
    ring->AddComponent<Engine::CircleCollider>(1.0f)->SetLayer(PhysicsLayer::Shield);
    ring->AddComponent<Velorin::CollidableWithLayers>()->layers = {PhysicsLayer::Asteroid, PhysicsLayer::Meteor,
                                                                   PhysicsLayer::UfoBullet};
    auto* picture = ring->AddComponent<Engine::SpriteRenderer>();
    picture->sprite = Look("ShockRing");
    picture->size = {2.2f, 2.2f};
    picture->blend = Engine::BlendMode::Additive;
    picture->sortingOrder = kSortOrder;
    Engine::AnimationTrack fade;
    fade.path = "Ring";
    // The clip drives alpha alone. Growth belongs to the curve handed to ShockWaveEffect below,
    // and a scale track here would compete with it.
    fade.alpha = Engine::AnimationCurve({Key(0, 1), Key(0.5f, 0.9f), Key(0.7f, 0)});
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.7f, {fade}));
    Sparks(go, 40, {6, 11}, {0.3f, 0.6f}, Color(1, 0.95f, 0.7f), Color(1, 0.45f, 0.1f), 0.22f)->radius = 0.4f;
    auto* wave = go.AddComponent<Velorin::ShockWaveEffect>();
    wave->curve = Engine::AnimationCurve({{0, 0, 0, 3}, {1, 1, 0, 0}});  // fast out, easing to the radius
}

// The cannon's look while it is on: its sight unfolds and stays.
void Cannon(GameObject& go) {
    Engine::SpriteRenderer* sight = Picture(go, "Sight", Look("CannonSight"), 2.6f, Color(1, 0.9f, 0.6f));
    Engine::AnimationTrack unfold;
    unfold.path = sight->gameObject().name();
    unfold.scaleX = unfold.scaleY = Engine::AnimationCurve({Key(0, 0), Key(0.2f, 1.15f), Key(0.3f, 1)});
    unfold.angle = Engine::AnimationCurve({Key(0, -90), Key(0.3f, 0)});
    Engine::AnimationEvent stop;
    // The moment the sight reaches scale 1 and angle 0. An earlier event would catch it still
    // oversized and turned; the clip runs on to 0.5 s, so the event falls well inside it.
    stop.time = 0.3f;
    // Matched as text, so the compiler will not notice if the handler is renamed.
    stop.functionName = "StopEvent";
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.5f, {unfold}, {stop}));
    go.AddComponent<Velorin::StopableUltaEffect>();
}

void ShotFlash(GameObject& go) {
    go.AddComponent<Framework::Effect>()->minLifeTime = 0.08f;
    Engine::SpriteRenderer* flash = Picture(go, "Flash", Look("MuzzleFlash"), 0.9f);
    Engine::AnimationTrack burst;
    burst.path = flash->gameObject().name();
    // The 0.9 picture flares from 0.45 to 0.99 in 0.04 s and shrinks to 0.27, gone in 0.12 s.
    burst.scaleX = burst.scaleY = Engine::AnimationCurve({Key(0, 0.5f), Key(0.04f, 1.1f), Key(0.12f, 0.3f)});
    burst.alpha = Engine::AnimationCurve({Key(0, 1), Key(0.12f, 0)});
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.12f, {burst}));
}

// Slow motion: a dial turns slowly about the rocket and violet motes drift; it lasts until given back.
void SlowMotion(GameObject& go) {
    Engine::SpriteRenderer* dial = Picture(go, "Dial", Look("SlowMotionDial"), 7.5f, Color(0.8f, 0.65f, 1, 0.8f));
    dial->gameObject().AddComponent<Velorin::Rotator>()->angleSpeed = -12;
    auto* motes = go.world().CreateObject("Motes", &go.transform())->AddComponent<Engine::ParticleSystem>();
    // Just inside the dial, whose own radius is 3.75.
    motes->radius = 3.5f;
    // With lives of 1.5 to 2.5 s, about 28 motes are in the air at a time.
    motes->rateOverTime = 14;
    motes->startLifetime = {1.5f, 2.5f};
    motes->startSpeed = {0.05f, 0.3f};
    motes->startSize = {0.06f, 0.16f};
    motes->startColorMin = Color(0.75f, 0.55f, 1);
    motes->startColorMax = Color(0.95f, 0.85f, 1);
    motes->useColorOverLifetime = true;
    // Alpha starts and ends at zero so that motes neither pop in nor cut out: one that lives 2 s
    // is brightest at 0.6 s.
    motes->colorOverLifetime =
        Engine::Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{0, 0}, {1, 0.3f}, {0, 1}});
    // Motes stay where they were born when the rocket moves on, instead of being dragged along
    // with it.
    motes->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    motes->sortingOrder = kSortOrder;
    go.AddComponent<Velorin::SlowMotionEffect>();
}

// The last second of slow motion: the dial flashes once.
void SlowMotionEnding(GameObject& go) {
    go.AddComponent<Framework::Effect>()->minLifeTime = 0.1f;
    Engine::SpriteRenderer* pulse = Picture(go, "Pulse", Look("SlowMotionDial"), 7.5f, Color(1, 0.9f, 1));
    Engine::AnimationTrack flash;
    flash.path = pulse->gameObject().name();
    // The pulse draws in from the dial's own 7.5 to 6, so it starts exactly over the dial it marks
    // the end of.
    flash.scaleX = flash.scaleY = Engine::AnimationCurve({Key(0, 1), Key(0.5f, 0.8f)});
    flash.alpha = Engine::AnimationCurve({Key(0, 0), Key(0.1f, 1), Key(0.5f, 0)});
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.5f, {flash}));
}

// One blast of the super reaper: a plasma shell that swells and fades, destroying what it reaches.
void SuperReaperBlast(GameObject& go) {
    // Covers the full 2.2 at once. Only the picture swells, from 1.54 to 4.4 across, so a rock
    // near the edge can be reached before the shell is seen to get there.
    go.AddComponent<Engine::CircleCollider>(kSuperBlastRadius)->SetLayer(PhysicsLayer::Shield);
    Engine::SpriteRenderer* shell = Picture(go, "Shell", Look("ReaperBlast"), 2 * kSuperBlastRadius);
    Engine::AnimationTrack swell;
    swell.path = shell->gameObject().name();
    swell.scaleX = swell.scaleY = Engine::AnimationCurve({Key(0, 0.35f), Key(0.35f, 1)});
    swell.alpha = Engine::AnimationCurve({Key(0, 0.9f), Key(0.35f, 0)});
    go.AddComponent<Engine::Animator>()->AddState("Play", Clip(0.35f, {swell}));
    go.AddComponent<Framework::Effect>()->minLifeTime = 0.1f;
    go.AddComponent<Velorin::UltaEffect>();
}

// --- the reaper's pulls and the cannon's marks ---

void Pull(GameObject& go, std::shared_ptr<Engine::Sprite> sprite, float size, float life) {
    Picture(go, "Picture", std::move(sprite), size);
    auto* pull = go.AddComponent<Velorin::ReaperEffect>();
    pull->minLifeTime = life;
    pull->curve = Engine::AnimationCurve({{0, 0, 0, 0.2f}, {1, 1, 2.4f, 0}});  // slow off, fast in
}

void AimMark(GameObject& go) {
    Picture(go, "Attention", Look("AimAttention"), 1);
    Picture(go, "Aimed", Look("AimAimed"), 1);
    go.AddComponent<Velorin::Aim>();
}

// One row serves twice: name and builder for registration, name and count for a pool. A new effect
// therefore needs only a row in the right table.
struct Entry {
    const char* name;
    int count;  // made with the pool; every family grows on demand
    std::function<void(GameObject&)> build;
};

// Made on the first call and kept for good, so the references handed out stay valid.
const std::vector<Entry>& RunEntries() {
    static const std::vector<Entry> entries = {
        {"UltaShield", 1, Shield},
        {"UltaShieldAnnihilation", 4, [](GameObject& go) { Annihilation(go, Color(0.45f, 0.85f, 1)); }},
        {"UltaExplosion", 1, ShockWave},
        {"UltaExplosionAnnihilation", 6, [](GameObject& go) { Annihilation(go, Color(1, 0.6f, 0.2f)); }},
        {"UltaBullet", 1, Cannon},
        {"BulletShoot", 2, ShotFlash},
        {"UltaSlowMotion", 1, SlowMotion},
        {"UltaSlowMotionEnded", 1, SlowMotionEnding},
        {"SuperReaperExplosion", 3, SuperReaperBlast},
        {"SuperReaperExplosionAnnihilation", 4, [](GameObject& go) { Annihilation(go, Color(0.45f, 1, 0.75f)); }},
    };
    return entries;
}

// The pictures are fetched inside the lambdas, when a pull is built, not when the table is first
// read.
const std::vector<Entry>& ReaperEntries() {
    static const std::vector<Entry> entries = {
        {"Reaper", 8, [](GameObject& go) { Pull(go, Art::Get("Icons", "Plasma"), 0.5f, 0.45f); }},
        {"SyringeReaper", 2, [](GameObject& go) { Pull(go, Art::Get("World", "Syringe"), 0.8f, 0.6f); }},
    };
    return entries;
}

const std::vector<Entry>& AimEntries() {
    static const std::vector<Entry> entries = {{"Aim", 4, AimMark}};
    return entries;
}

// Appends to whatever the pool already has, so calling it twice lists each family twice. The
// template is looked up now, not when an object is first taken.
void AddFamilies(Framework::Pool& pool, const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        pool.objectsConfigs.push_back({e.name, pool.world().resources().Find(PathOf(e.name)), e.count, true});
}

// Created inactive so that the Pool does not wake before its families are listed. Under an
// inactive parent it goes on sleeping after SetActive, until the parent is activated.
void PoolBelow(GameObject& parent, const char* name, const std::vector<Entry>& entries) {
    GameObject* go = parent.world().CreateObject(name, &parent.transform(), false);
    AddFamilies(*go->AddComponent<Framework::Pool>(), entries);
    go->SetActive(true);  // shown with its parent
}

// The rotator turns the root and the picture is carried round with it.
void Decoration(GameObject& go, const char* look, float size, Color color, float angleSpeed) {
    Picture(go, "Arcs", Look(look), size, color);
    go.AddComponent<Velorin::Rotator>()->angleSpeed = angleSpeed;
}

}  // namespace

// All three tables go in, 13 templates, including those that only the reaper's and the cannon
// range's own pools use.
void RegisterUltaTemplates(Engine::World& world) {
    for (const auto* entries : {&RunEntries(), &ReaperEntries(), &AimEntries()})
        for (const Entry& e : *entries) world.resources().Register(PathOf(e.name), {e.name, false, e.build});
}

// Call it while the pool's object is still inactive, as BuildUltasScene does, so that the families
// are there when it wakes.
void AddUltaFamilies(Framework::Pool& runPool) { AddFamilies(runPool, RunEntries()); }

void BuildUltaField(GameObject& go) {
    go.AddComponent<Engine::CircleCollider>(4.5f);  // the near misses: a little beyond the shield
    go.AddComponent<Velorin::RocketUlta>();
}

void BuildCannonRange(GameObject& go) {
    go.AddComponent<Engine::CircleCollider>(16);
    PoolBelow(go, "Marks", AimEntries());
    auto* range = go.AddComponent<Velorin::CannonRange>();
    // Find's result is used at once, so this name must stay the same as the one given to
    // PoolBelow, and the pool must be made first.
    range->pool = go.transform().Find("Marks")->gameObject().GetComponent<Framework::Pool>();
}

void BuildReaper(GameObject& go) {
    go.AddComponent<Engine::CircleCollider>(1.6f)->SetLayer(PhysicsLayer::Reaper);
    PoolBelow(go, "Pulls", ReaperEntries());
    // Added last, with the collider and the pool of pulls already in place.
    go.AddComponent<Velorin::Reaper>();
}

// 6.2 across, so the arcs run outside the 5.4 bubble.
void BuildShieldDecoration(GameObject& go) { Decoration(go, "ShieldArcs", 6.2f, Color(0.6f, 0.9f, 1, 0.8f), 70); }

// The opposite sign and twice the speed: with both on, the two sets of arcs turn against each
// other.
void BuildCannonDecoration(GameObject& go) { Decoration(go, "CannonArcs", 3.4f, Color(1, 0.85f, 0.45f, 0.9f), -140); }

}  // namespace Content

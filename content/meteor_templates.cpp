/*
 * Describes each kind of falling object as a row of one table and turns the rows into templates
 * that assemble picture, collider, trail and behaviour. Registration stores a builder per row
 * under a path made from the kind, and the pool functions find it by that path, so the templates
 * must be registered before a pool is filled. A single glow template serves the kits and takes its
 * colours from the same table, which keeps glow, halo and trail in agreement.
 */
#include "content/meteor_templates.h"

#include <string>

#include "content/art/art.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/world/kit_effect.h"
#include "game/world/meteor.h"
#include "game/world/timer.h"

namespace Content {
namespace {

using Engine::Color;
using Velorin::MeteorKind;

struct Design {
    // Gives the template its name and path and, through IsKit, decides on the halo and the glow's
    // colour.
    MeteorKind kind;
    Color color;        // of the trail and the glow
    const char* set;    // where the picture comes from
    const char* picture;
    // The rows that follow the drawn size have 1 here, as a base to be scaled.
    float size;         // of the picture when it does not follow the drawn size
    // Most rows have 0; the mine has 20 and the med kit 10.
    float unitDamage;   // per unit of size; healing for the med kit
    bool bySize;        // picture, collider and trail follow the drawn size
    bool onlyInRange;
    float trailTime;    // seconds
    float trailWidth;   // at the object, per unit of size when it follows the size
    bool trailParticles;
    bool timer;
    const char* hitEffect;
    const char* lifeTimeEffect;  // empty: the hit effect
    // Set for the lightning alone; the other rows leave this and the step at zero.
    Engine::Vector2 dispersion;  // sideways jumps
    float dispersionStep;
};

// The rows are positional and hold two pairs of flags that are easy to swap: the pair after the
// damage is bySize and onlyInRange, the pair after the trail's width is trailParticles and timer.
const Design kDesigns[] = {
    {MeteorKind::Meteor, Color(1, 0.55f, 0.2f), "World", "Fireball", 1, 0, true, false, 0.7f, 0.55f, true, false,
     "Explosion", "", {}, 0},
    {MeteorKind::Lightning, Color(0.55f, 0.8f, 1), "World", "Lightning", 1.1f, 0, false, true, 0.35f, 0.35f, false,
     false, "LightningSparks", "", {0.1f, 0.3f}, 1.2f},
    {MeteorKind::Mine, Color(1, 0.25f, 0.25f), "World", "Mine", 1.1f, 20, false, false, 0.2f, 0.2f, false, true,
     "MineExplosion", "MineExplosion", {}, 0},
    {MeteorKind::Comet, Color(0.6f, 0.88f, 1), "World", "CometHead", 1, 0, true, false, 1.3f, 0.7f, true, false,
     "CometExplosion", "", {}, 0},
    {MeteorKind::ShieldKit, Color(0.3f, 0.6f, 1), "Icons", "Shield", 0.85f, 0, false, false, 0.4f, 0.25f, false, false,
     "PickUp", "Sparks", {}, 0},
    {MeteorKind::ShockWaveKit, Color(1, 0.6f, 0.2f), "Icons", "ShockWave", 0.85f, 0, false, false, 0.4f, 0.25f, false,
     false, "PickUp", "Sparks", {}, 0},
    {MeteorKind::BulletKit, Color(1, 0.9f, 0.3f), "Icons", "Bullets", 0.85f, 0, false, false, 0.4f, 0.25f, false,
     false, "PickUp", "Sparks", {}, 0},
    {MeteorKind::ForsageKit, Color(0.4f, 1, 0.5f), "Icons", "Forsage", 0.85f, 0, false, false, 0.4f, 0.25f, false,
     false, "PickUp", "Sparks", {}, 0},
    {MeteorKind::SlowMotionKit, Color(0.75f, 0.5f, 1), "Icons", "SlowMotion", 0.85f, 0, false, false, 0.4f, 0.25f,
     false, false, "PickUp", "Sparks", {}, 0},
    {MeteorKind::MedKit, Color(1, 0.35f, 0.5f), "Icons", "MedKit", 0.85f, 10, false, false, 0.4f, 0.25f, false, false,
     "PickUp", "Sparks", {}, 0},
};

// Drawn over the planets and belts, under the UFO and the bullets.
constexpr int kMeteorOrder = 8;

// Used for registering and for finding, so the two cannot disagree. It depends on ToString giving
// each kind a different text.
std::string PathOf(MeteorKind kind) { return "Prefabs/Meteors/" + std::string(Velorin::ToString(kind)); }

// The countdown of a mine: a number on a world-space canvas over it, 100 canvas units per world unit.
void AddTimer(Engine::World& world, Engine::GameObject& decoration) {
    Engine::RectTransform* canvas = Engine::RectTransform::Create(world, "TimerCanvas", nullptr);
    canvas->transform().SetParent(&decoration.transform());
    auto* c = canvas->gameObject().AddComponent<Engine::Canvas>();
    c->renderMode = Engine::Canvas::RenderMode::WorldSpace;
    // One above the pictures, so the number is not hidden by the mine it belongs to.
    c->sortingOrder = kMeteorOrder + 1;
    // Set after the parent, so the scale is relative to the decoration. The 120 by 80 canvas
    // becomes 1.2 by 0.8 world units, slightly wider than the mine's picture of 1.1.
    canvas->transform().SetLocalScale({0.01f, 0.01f, 1});
    canvas->SetSizeDelta({120, 80});
    Engine::RectTransform* rect = Engine::Ui::CreateRect("TimerLabel", canvas, {0.5f, 0.5f}, {0, 0}, {120, 80});
    // Left empty for the Timer to fill in.
    Engine::Label* label = Engine::Ui::AddLabel(*rect, "", 46, Color::White());
    label->bold = true;
    // Only the label is connected here; how long to count is not set by the template.
    auto* timer = decoration.AddComponent<Velorin::Timer>();
    timer->timerLabel = label;
}

// Runs once for each instance made. The order matters in two places: the decoration has to be the
// first child, and the Meteor component comes when everything else is in place.
void BuildMeteor(const Design& d, Engine::GameObject& go) {
    Engine::World& world = go.world();
    auto* picture = go.AddComponent<Engine::SpriteRenderer>();
    picture->sprite = Art::Get(d.set, d.picture);
    picture->size = {d.size, d.size};
    picture->sortingOrder = kMeteorOrder;
    // The radius is 0.4 of the size, so the circle covers 0.8 of the picture's width and a near
    // miss at the rim does not count as a hit. For a kit of 0.85 the radius is 0.34.
    go.AddComponent<Engine::CircleCollider>(d.size * 0.4f);
    auto* trail = go.AddComponent<Engine::TrailRenderer>();
    trail->time = d.trailTime;
    trail->startWidth = d.trailWidth;
    trail->minVertexDistance = 0.08f;
    trail->blend = Engine::BlendMode::Additive;
    // One below the picture, so that the trail comes out from behind the object.
    trail->sortingOrder = kMeteorOrder - 1;
    trail->colorGradient = Engine::Gradient::TwoColors(d.color.WithAlpha(0.85f), d.color.WithAlpha(0));
    // The first child: decorations the skin may hide when it picks the object up.
    Engine::GameObject* decoration = world.CreateObject("Decoration", &go.transform());
    // Only kits have a halo, 1.36 wide round a picture of 0.85, but the decoration itself is made
    // for every kind, so the first child is the same thing everywhere.
    if (Velorin::IsKit(d.kind)) {
        auto* halo = decoration->AddComponent<Engine::SpriteRenderer>();
        halo->sprite = Art::Get("World", "KitHalo");
        halo->size = {d.size * 1.6f, d.size * 1.6f};
        halo->color = d.color.WithAlpha(0.8f);
        halo->blend = Engine::BlendMode::Additive;
        halo->sortingOrder = kMeteorOrder - 1;
    }
    if (d.trailParticles) {
        // A child beside the decoration, not inside it, so hiding the decoration leaves these
        // particles alone. It must be created after it to keep the decoration first.
        auto* ps = world.CreateObject("TrailParticles", &go.transform())->AddComponent<Engine::ParticleSystem>();
        ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        ps->startLifetime = {0.4f, 0.9f};
        ps->startSpeed = {0.1f, 0.5f};
        ps->startSize = {0.08f, 0.2f};
        ps->radius = 0.2f;
        ps->rateOverTime = 36;
        // At 36 a second and at most 0.9 seconds of life, about 32 are alive together, so this
        // limit leaves room to spare.
        ps->maxParticles = 48;
        ps->startColorMin = d.color;
        ps->startColorMax = Color::White();
        ps->useColorOverLifetime = true;
        ps->colorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
        ps->sortingOrder = kMeteorOrder - 1;
    }
    if (d.timer) AddTimer(world, *decoration);
    // Added last, so that the renderer, collider, trail and children are already there for it.
    auto* meteor = go.AddComponent<Velorin::Meteor>();
    meteor->kind = d.kind;
    meteor->unitDamage = d.unitDamage;
    meteor->colliderBySize = d.bySize;
    meteor->onlyInRange = d.onlyInRange;
    meteor->bodyCollidingEffectName = d.hitEffect;
    meteor->lifeTimeEffectName = d.lifeTimeEffect;
    meteor->dispersion = d.dispersion;
    meteor->dispersionStep = d.dispersionStep;
}

// The glow around a kit while it flies: sparkles circling it and a slow pulse, in the kit's colour.
void BuildKitGlow(Engine::GameObject& go) {
    // One template serves every kit, so it carries the colour of each kit kind and the right one
    // is picked by kind when the glow is used.
    auto* glow = go.AddComponent<Velorin::KitEffect>();
    for (const Design& d : kDesigns)
        if (Velorin::IsKit(d.kind)) glow->colors.emplace_back(d.kind, d.color);
    struct System {
        const char* name;
        float rate, radius;
        Engine::MinMax lifetime, speed, size;
    };
    // The sparkles start on a wide circle and vary. The pulse has equal ends in its ranges, so
    // each one looks the same, and at 2.5 a second for 0.7 seconds no more than about two are
    // visible at a time.
    for (const System& s : {System{"Sparks", 14, 0.5f, {0.4f, 0.8f}, {0.2f, 0.6f}, {0.06f, 0.14f}},
                            System{"Shockwave", 2.5f, 0.05f, {0.7f, 0.7f}, {0.9f, 0.9f}, {0.5f, 0.5f}}}) {
        auto* ps = go.world().CreateObject(s.name, &go.transform())->AddComponent<Engine::ParticleSystem>();
        // The systems stay silent until they are started, and they get no colour here, since the
        // kit is not known yet.
        ps->playOnAwake = false;
        ps->rateOverTime = s.rate;
        ps->radius = s.radius;
        ps->startLifetime = s.lifetime;
        ps->startSpeed = s.speed;
        ps->startSize = s.size;
        // Enough for both: the sparkles reach about 11 at 14 a second and up to 0.8 seconds of
        // life.
        ps->maxParticles = 24;
        ps->useColorOverLifetime = true;
        ps->colorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
        ps->sortingOrder = kMeteorOrder - 1;
    }
}

}  // namespace

// Each builder holds a copy of its row, as it runs later, whenever an instance is made. The glow
// is registered under the effects' folder, apart from the meteors.
void RegisterMeteorTemplates(Engine::World& world) {
    for (const Design& d : kDesigns)
        world.resources().Register(PathOf(d.kind), Engine::Template{std::string(Velorin::ToString(d.kind)), false,
                                                                    [d](Engine::GameObject& go) { BuildMeteor(d, go); }});
    world.resources().Register("Prefabs/Effects/KitGlow", Engine::Template{"KitGlow", false, BuildKitGlow});
}

// The family's name is free and need not match the kind, so one pool can hold several families
// under names of the caller's choice. The template is looked up at once, not when the pool is
// first used.
void AddRainFamily(Framework::Pool& pool, const std::string& family, MeteorKind kind, int count) {
    pool.objectsConfigs.push_back({family, pool.world().resources().Find(PathOf(kind)), count, true});
}

// The family is called "Meteor" whatever the kind, so whoever takes objects from a rain's pool can
// ask for the same name in every rain.
void BuildRainPool(Engine::GameObject& root, MeteorKind kind, int count) {
    AddRainFamily(*root.AddComponent<Framework::Pool>(), "Meteor", kind, count);
}

}  // namespace Content

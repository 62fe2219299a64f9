/*
 * Moves a pooled cluster of particles by one motion record per particle. Awake notes where the
 * particles stand as their homes; OnGet hides them and holds Update back until DelayedStart, begun
 * by Init, has rebuilt the records. From then on Update moves and turns the cluster, switches
 * colliders on, and ends it in one of two ways: through DelayedReturn when emptied, or by a direct
 * Return when its lifetime is over.
 */
#include "game/world/plasma_bunch.h"

#include "engine/noise.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/world/particle.h"

namespace Velorin {
namespace {

// A particle is collectable once it has come this far from the centre to its home.
constexpr float kCollectableFrom = 0.7f;
// An emptied bunch goes back to its pool after this many seconds.
constexpr double kReturnDelay = 5;

Engine::Vector3 NoiseOffset(Engine::Vector2 noiseX, Engine::Vector2 noiseY, float amplitude) {
    return {Engine::PerlinNoise(noiseX.x, noiseX.y) * amplitude,
            Engine::PerlinNoise(noiseY.x, noiseY.y) * amplitude, 0};
}

template <class F>
void ForEachChildParticle(Engine::Transform& bunch, F&& f) {
    for (Engine::Transform* child : bunch.children())
        if (Particle* p = child->gameObject().GetComponent<Particle>()) f(*p);
}

}  // namespace

void PlasmaBunch::Awake() {
    circleCollide2D = GetComponent<Engine::CircleCollider>();
    // Its circle only tells where there is room for it; it takes part in no contact.
    if (circleCollide2D) circleCollide2D->SetEnabled(false);
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    // Must run before ReinitializeParticles, which moves the particles to the centre and looks
    // their homes up here.
    ForEachChildParticle(transform(),
                         [&](Particle& p) { initPositions[&p] = p.transform().localPosition(); });
    if (spriteRenderer) spriteRenderer->size = {2 * radius, 2 * radius};
    ReinitializeParticles();
}

void PlasmaBunch::ReinitializeParticles() {
    // Runs from Awake and again at each delayed start, so old records go first; otherwise a
    // particle would have two.
    particlesLifes.clear();
    Engine::Random& random = world().random();
    ForEachChildParticle(transform(), [&](Particle& p) {
        p.gameObject().SetActive(true);
        ParticleLife life;
        auto home = initPositions.find(&p);
        life.initPosition = home != initPositions.end() ? home->second : Engine::Vector3();
        // Random starting points keep the particles from drifting in step. With speed 1 and
        // maxTimeOffset 2 each walk starts between 0 and 2 on the noise x axis.
        life.noiseX = {speed * random.Range(0.0f, maxTimeOffset), 0};
        life.noiseY = {speed * random.Range(0.0f, maxTimeOffset), 0};
        life.collider = p.gameObject().GetComponent<Engine::CircleCollider>();
        if (life.collider) life.collider->SetEnabled(false);
        // posCoef is still 0, so this is the position Update computes first and nothing jumps.
        p.transform().SetLocalPosition(NoiseOffset(life.noiseX, life.noiseY, amplitude));
        particlesLifes.emplace_back(&p, life);
    });
}

void PlasmaBunch::Init(float startDelay, float life, std::function<bool()> predicate,
                       Engine::Camera* camera) {
    delay = startDelay;
    lifeTime = life;
    noReaperEffect = std::move(predicate);
    actionCamera = camera;
    StopRoutine(delayedStart_);
    delayedStart_ = StartRoutine(DelayedStart());
}

Engine::Routine PlasmaBunch::DelayedStart() {
    Engine::Random& random = world().random();
    transform().SetLocalAngle(random.Range(0.0f, 360.0f));
    co_await Engine::Seconds{delay};
    ReinitializeParticles();
    sampledAngularVelocity = random.Range(angularVelocity.x, angularVelocity.y);
    // A draw of 0 reverses the turn, so 15 from a range of 10 to 20 may become -15.
    if (random.Range(0, 2) == 0) sampledAngularVelocity = -sampledAngularVelocity;
    // Set last, as Update relies on the records and the turning speed.
    initialized = true;
}

Engine::Routine PlasmaBunch::DelayedReturn() {
    co_await Engine::Seconds{kReturnDelay};
    Return();
}

void PlasmaBunch::Update() {
    if (!initialized) return;
    float dt = world().time().deltaTime;
    bool remaining = false;
    for (auto& [particle, life] : particlesLifes) {
        particle->transform().SetLocalPosition(life.initPosition * life.posCoef +
                                               NoiseOffset(life.noiseX, life.noiseY, amplitude));
        life.noiseX += {speed * dt, 0};
        life.noiseY += {0, speed * dt};
        life.posCoef = Engine::Mathf::SmoothDamp(life.posCoef, 1, life.posVelocity, posSmoothTime, dt);
        // One collected while others still move out keeps the bunch until they are home.
        if (particle->gameObject().activeSelf() || !Engine::Mathf::Approximately(life.posCoef, 1))
            remaining = true;
        if (life.posCoef > kCollectableFrom && life.collider) life.collider->SetEnabled(true);
    }
    // plannedToReturn holds until the next OnGet, so later frames do not raise Collected again.
    if (!remaining && !plannedToReturn) {
        plannedToReturn = true;
        Collected.Invoke(this);
        StopRoutine(delayedReturn_);
        if (gameObject().activeInHierarchy()) delayedReturn_ = StartRoutine(DelayedReturn());
    }
    transform().SetLocalAngle(transform().localAngle() + sampledAngularVelocity * dt);
    t += dt;
    // t stands still during the start delay: with a delay of 2 and a lifetime of 10, a freshly
    // taken cluster expires at the earliest 12 seconds after Init. The predicate is asked only
    // once that time is over.
    if (noReaperEffect && lifeTime > -1 && t > lifeTime && noReaperEffect() && !SeenByCamera()) Return();
}

// A missing or disabled camera or picture counts as unseen, so it does not keep an expired
// cluster. The test uses the picture's bounds, not the particles.
bool PlasmaBunch::SeenByCamera() const {
    const Engine::Camera* camera = actionCamera.Get();
    if (!camera || !camera->isActiveAndEnabled() || !spriteRenderer || !spriteRenderer->isActiveAndEnabled())
        return false;
    return camera->IsVisible(spriteRenderer->bounds());
}

void PlasmaBunch::OnGet() {
    Poolable::OnGet();
    Collected.Clear();
    initialized = false;
    plannedToReturn = false;
    particlesLifes.clear();
    ForEachChildParticle(transform(), [](Particle& p) { p.gameObject().SetActive(false); });
    t = 0;
}

void PlasmaBunch::OnReturn() {
    Poolable::OnReturn();
    Collected.Clear();
    // Undoes the spread and drift, so a pooled cluster lies as it was laid out.
    ForEachChildParticle(transform(), [&](Particle& p) {
        auto home = initPositions.find(&p);
        if (home != initPositions.end()) p.transform().SetLocalPosition(home->second);
    });
}

}  // namespace Velorin

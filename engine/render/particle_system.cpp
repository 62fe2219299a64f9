/*
 * Spawns, moves, ages and draws particles held in one vector. Update hands the frame's time to
 * Simulate, which first moves and removes existing particles and then emits, so newborns stay at
 * age 0 until the next step. Emission ends through Stop or at the end of a cycle that does not
 * loop, while the system goes on playing until its last particle is gone. Positions are stored in
 * world or local space, and ToWorld resolves the difference for bounds and drawing.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/render/default_textures.h"
#include "engine/world.h"

namespace Engine {

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::EnsureSeeded() {
    if (seeded_) return;
    // Seeding waits for the first spawn, so randomSeed can be set until then; 0 draws a seed from
    // the world's generator.
    random_.Seed(randomSeed ? randomSeed : static_cast<uint64_t>(world().random().Range(1, 1 << 30)));
    seeded_ = true;
}

void ParticleSystem::Play() {
    // A system that has stopped emitting starts a new cycle, though its last particles still fly: a
    // burst played again bursts again.
    if (!playing_ || !emitting_) cycleTime_ = 0;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    emitting_ = false;
    // Drops the fraction of a birth still owed, so the next Play starts from nothing.
    emitAccumulator_ = 0;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
    // With particles still alive, playing_ stays true and Simulate clears it after the last one
    // dies.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // Births beyond the limit are lost, not postponed: Simulate has already taken them off its
    // accumulator.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    EnsureSeeded();
    Particle p;
    Vector2 dir, offset;
    if (shape == Shape::Circle) {
        dir = random_.Direction();
        // The square root spreads births evenly over the disc. Without it half of them would fall
        // within half the radius, which is only a quarter of the area.
        offset = dir * (radius * std::sqrt(random_.Value()));
    } else {
        dir = Vector2::Up().Rotated(random_.Range(-angle, angle));
        offset = {random_.Range(-radius, radius), 0};
    }
    p.velocity = dir * startSpeed.Draw(random_);
    // The minimum keeps Tessellate from dividing by zero when it computes age / lifetime.
    p.lifetime = std::max(1e-3f, startLifetime.Draw(random_));
    p.age = 0;
    p.size = startSize.Draw(random_);
    p.rotation = startRotation.Draw(random_);
    p.color = Color::Lerp(startColorMin, startColorMax, random_.Value());
    if (simulationSpace == SimulationSpace::World) {
        // Applied once at birth, so the particle stays behind when the object moves. Local
        // particles are transformed at each ToWorld and follow it.
        p.position = transform().TransformPoint(Vector3(offset, 0));
        p.velocity = transform().TransformDirection(p.velocity);
    } else {
        p.position = Vector3(offset, 0);
    }
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const Time& t = world().time();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // The floor stops a long step from reversing the motion: drag 5 over 0.25 s would give a
        // factor of -0.25.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += Vector3(p.velocity * dt, 0);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        cycleTime_ += dt;
        float active = dt;
        if (!looping && cycleTime_ >= duration) {
            // Only the part of the step inside the cycle emits: with duration 1, a step of 0.1
            // that ends at 1.05 counts as 0.05.
            active = std::max(0.0f, dt - (cycleTime_ - duration));
            emitting_ = false;
        } else if (looping && cycleTime_ >= duration) {
            // Carries the overshoot into the next cycle; the minimum avoids fmod by zero, which
            // yields NaN.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        }
        // Fractions carry over: a rate of 25 at steps of 0.1 adds 2.5, giving 2 births, then 3.
        emitAccumulator_ += rateOverTime * active;
        int births = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= births;
        Emit(births);
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::ToWorld(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), {}};
    Bounds b{ToWorld(particles_.front()), {}};
    float biggest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(ToWorld(p));
        biggest = std::max(biggest, p.size);
    }
    b.extents += Vector3{biggest, biggest, 0};
    return b;
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    if (drawnOnCanvas_) return;
    Tessellate(ctx.list, [&ctx](Vector3 p) { return ctx.Project(p); }, Color::White(), ctx.Style(material.get()));
}

void ParticleSystem::Tessellate(DrawList& list, const std::function<Vector2(Vector3)>& toOutput, Color tint,
                                const DrawStyle& style) const {
    if (particles_.empty()) return;
    const Bitmap* texture = sprite ? sprite->texture.get() : DefaultTextures::SoftDisc().get();
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    // ToWorld scales local positions but not sizes, so the object's x scale is applied to the size
    // here.
    float scale = simulationSpace == SimulationSpace::Local ? std::fabs(transform().lossyScale().x) : 1;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float age = p.age / p.lifetime;
        float size = p.size * scale * (sizeOverLifetime.keys().empty() ? 1 : sizeOverLifetime.Evaluate(age));
        Color color = (useColorOverLifetime ? p.color * colorOverLifetime.Evaluate(age) : p.color) * tint;
        Vector3 c = ToWorld(p);
        // The second axis is the first turned by 90 degrees, both half the size long, so their
        // sums and differences are the corners of a rotated square.
        Vector2 ex = Vector2::FromAngle(p.rotation) * (size * 0.5f), ey{-ex.y, ex.x};
        int base = static_cast<int>(vertices.size());
        auto P = [&](Vector2 off) { return toOutput(Vector3(c.xy() + off, c.z)); };
        // The lower corners take the larger v, because v runs downward in the texture.
        vertices.push_back({P(-ex - ey), color, {uv.x, uv.y + uv.height}});
        vertices.push_back({P(ex - ey), color, {uv.x + uv.width, uv.y + uv.height}});
        vertices.push_back({P(ex + ey), color, {uv.x + uv.width, uv.y}});
        vertices.push_back({P(-ex + ey), color, {uv.x, uv.y}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    list.Add(texture, blend, vertices, indices, style);
}

}  // namespace Engine

#pragma once
// A particle emitter: particles are born at a rate (or by Emit), move at their start speed, live their
// lifetime and are drawn as camera-facing squares. Simulated every frame in game or real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/curve.h"
#include "engine/random.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite.h"

namespace Engine {

// A value drawn uniformly between two bounds at each particle's birth (equal bounds: a constant).
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Draw(Random& r) const { return min == max ? min : r.Range(min, max); }
};

class ParticleSystem : public RenderComponent {
public:
    enum class SimulationSpace { Local, World };
    enum class Shape { Circle, Cone };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Main
    float duration = 5;  // seconds of one cycle; without looping emission ends after it
    bool looping = true;
    bool playOnAwake = true;  // plays from its first frame
    MinMax startLifetime{1};
    MinMax startSpeed{1};
    MinMax startSize{0.2f};
    MinMax startRotation{0};  // degrees
    Color startColorMin = Color::White(), startColorMax = Color::White();
    float gravity = 0;  // world units / s², toward -y
    float drag = 0;     // fraction of the speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    uint64_t randomSeed = 0;  // 0: drawn from the global generator when the system wakes

    // Emission and shape
    float rateOverTime = 10;  // particles per second while emitting
    Shape shape = Shape::Circle;
    float radius = 0;   // circle: particles start inside it and fly outward; cone: width of the base / 2
    float angle = 25;   // cone: spread about the transform's up, degrees

    // Over the lifetime (normalized age 0..1); curves without keys change nothing.
    AnimationCurve sizeOverLifetime;
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;

    std::shared_ptr<Sprite> sprite;  // null: a soft disc
    BlendMode blend = BlendMode::Additive;

    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear();
    // Particles now, whether emitting or not.
    void Emit(int count);
    // Advances the simulation by seconds (prewarm, tests).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    Bounds bounds() const override;
    // Through the world camera; nothing while a canvas draws the system.
    void Draw(const RenderContext& context) override;

    // The particles as quads into a list: each corner (in world space) mapped by toOutput, the colours
    // tinted. A canvas uses it to draw them in its rectangle's space.
    void Tessellate(DrawList& list, const std::function<Vector2(Vector3)>& toOutput, Color tint,
                    const DrawStyle& style) const;
    // Set by a canvas's particle graphic on the same object: the world pass leaves the system alone.
    void SetDrawnOnCanvas(bool on) { drawnOnCanvas_ = on; }
    bool drawnOnCanvas() const { return drawnOnCanvas_; }

protected:
    void Start() override;
    void Update() override;

private:
    struct Particle {
        Vector3 position;  // world or local, as simulationSpace says
        Vector2 velocity;
        float age, lifetime, size, rotation;
        Color color;
    };
    void Spawn();
    void EnsureSeeded();
    Vector3 ToWorld(const Particle& p) const;

    std::vector<Particle> particles_;
    Random random_;
    float emitAccumulator_ = 0;
    float cycleTime_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    bool drawnOnCanvas_ = false;
};

}  // namespace Engine

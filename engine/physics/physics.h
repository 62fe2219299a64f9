#pragma once
// 2-D trigger physics on Box2D. Install one Physics on a world (it adds itself as a System and finds the
// colliders already enabled); colliders of that world join it when enabled and leave when disabled.
//
// Each fixed step of the world (after FixedUpdate, so only while game time runs: none while paused, fewer
// of the same size in slow motion; the step size is the world's fixedDeltaTime):
//   1. colliders whose object moved, turned, scaled or changed shape or layer are moved to it in Box2D;
//   2. Box2D steps; contacts that begin or end are only recorded;
//   3. the records are delivered in order, with the world locked: OnTriggerEnter / OnTriggerExit to every
//      active and enabled component of both objects, each given the other collider; a collider that a
//      hook of this walk switched off (its flags change at once) hears no enter after that;
//   4. the hooks held by the lock run (OnDisable of what the handlers switched off, and so on); colliders
//      disabled or destroyed meanwhile leave, and the exits they cause are delivered at once, again with
//      the world locked.
// A collider disabled or destroyed outside a step leaves at once: the exits of its contacts are delivered
// there and then (a destroyed object's colliders leave when its destruction completes, at the end of the
// frame). So every enter is followed by exactly one exit, and a handler is never given a collider that is
// gone. While the physics is locked (steps 2 to 4) hooks may do anything; what touches the physics world
// is deferred. A collider on an inactive object, or disabled, takes no part at all.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layer.h"
#include "engine/world.h"

namespace Engine {

class Physics : public System {
public:
    // The one installed on the world, or null.
    static Physics* Of(const World& world) { return world.Service<Physics>(); }

    // Destroy it before the world. Starts with LayerMatrix::Game().
    explicit Physics(World& world);
    ~Physics() override;

    const LayerMatrix& layerMatrix() const { return matrix_; }
    // Takes effect at the next step: pairs that stop meeting end with an exit, new ones begin.
    void SetLayerMatrix(const LayerMatrix& matrix);

    // True during the Box2D step and while enter/exit hooks run.
    bool IsLocked() const { return locked_; }

    // Tracked colliders on the mask's layers that overlap the circle, as placed at the last step.
    std::vector<Collider*> OverlapCircle(Vector2 center, float radius, LayerMask mask = kAllLayers) const;

    // Steps taken and game seconds simulated since the physics was made.
    int64_t stepCount() const { return steps_; }
    double simulatedTime() const { return simulated_; }
    // Colliders tracked, and pairs in contact (entered and not yet exited).
    int colliderCount() const;
    int contactCount() const;

    void FixedStep(float dt) override;

private:
    friend class Collider;
    struct Impl;
    void Track(Collider& c);
    void Untrack(Collider& c);
    void Changed(Collider& c);
    void Forget(Collider& c);

    World& world_;
    LayerMatrix matrix_;
    bool locked_ = false;
    int64_t steps_ = 0;
    double simulated_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine

#pragma once
// Trigger colliders: a circle or a capsule on one physics layer, placed by its object's transform (the
// offset is in the object's space, and the shape scales with the object). While the collider is enabled
// on an active object of a world that has a Physics, its contacts reach OnTriggerEnter / OnTriggerExit of
// every component of both objects (physics.h says when). Setters may be called at any time, trigger
// callbacks included; the change is seen by the next fixed step.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics_layer.h"

namespace Engine {

class Physics;

enum class CapsuleDirection : uint8_t { Vertical, Horizontal };

class Collider : public Component {
public:
    ~Collider() override;

    PhysicsLayer layer() const { return layer_; }
    void SetLayer(PhysicsLayer layer);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // World units before the object's scale; at least 0. For a capsule, the radius of its round ends.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    // Where the shape's centre is in the world now.
    Vector2 worldCenter() const;
    // Whether the physics tracks its contacts now (enabled, active, on a world with a Physics).
    bool IsTracked() const { return physics_ != nullptr; }

protected:
    Collider(float radius, bool capsule) : radius_(radius < 0 ? 0 : radius), capsule_(capsule) {}
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

    // Capsule only: tip to tip along the direction, before scale.
    float length_ = 0;
    CapsuleDirection direction_ = CapsuleDirection::Vertical;

private:
    friend class Physics;

    PhysicsLayer layer_ = PhysicsLayer::Default;
    Vector2 offset_;
    float radius_;
    bool capsule_;
    Physics* physics_ = nullptr;  // set while tracked
    uint32_t proxy_ = 0;          // its record in the physics while tracked
};

class CircleCollider final : public Collider {
public:
    explicit CircleCollider(float radius = 0.5f) : Collider(radius, false) {}
};

// A rectangle with round ends: two half circles of the radius joined along the direction (of the object).
class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float length = 2.0f,
                             CapsuleDirection direction = CapsuleDirection::Vertical)
        : Collider(radius, true) {
        length_ = length < 0 ? 0 : length;
        direction_ = direction;
    }
    // Tip to tip; up to twice the radius the capsule is a circle.
    float length() const { return length_; }
    void SetLength(float length);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);
};

}  // namespace Engine

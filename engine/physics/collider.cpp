/*
 * Keeps a collider's shape values and reports changes to its world's Physics. OnEnable joins and
 * OnDisable leaves. In between, a setter that really changes a value marks the collider's record
 * for the next fixed step.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"

namespace Engine {

Collider::~Collider() {
    // Forget clears the record's handle before leaving, so no exit hook is handed a half-destroyed
    // collider.
    if (physics_) physics_->Forget(*this);
}

void Collider::OnEnable() {
    // The Physics constructor may have tracked it already; a second Track would take another
    // record.
    if (physics_) return;
    if (Physics* physics = Physics::Of(world())) physics->Track(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Untrack(*this);
}

void Collider::Changed() {
    if (physics_) physics_->Changed(*this);
}

void Collider::SetLayer(PhysicsLayer layer) {
    if (layer == layer_) return;
    layer_ = layer;
    Changed();
}

void Collider::SetOffset(Vector2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    Changed();
}

void Collider::SetRadius(float radius) {
    // Clamped before the comparison, so -1 on a radius of 0 changes nothing.
    if (radius < 0) radius = 0;
    if (radius == radius_) return;
    radius_ = radius;
    Changed();
}

Vector2 Collider::worldCenter() const {
    if (offset_ == Vector2{}) return transform().position().xy();
    return transform().TransformPoint(Vector3(offset_)).xy();
}

void CapsuleCollider::SetLength(float length) {
    if (length < 0) length = 0;
    if (length == length_) return;
    length_ = length;
    Changed();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    Changed();
}

}  // namespace Engine

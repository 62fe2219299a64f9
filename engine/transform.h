#pragma once
// Placement of an object: local position (z is depth), rotation about z in degrees and scale, relative to
// the parent; children in sibling order. The mapping to world space is kept until the node or one of its
// ancestors moves, turns, scales or changes parent.
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    Transform& root();
    // Re-parents; keepWorld = false keeps the local placement (offsets become relative to the new parent).
    // Refused (a programmer error) when the new parent is this node or one of its descendants, is in
    // another world, or when this object is being destroyed and the new parent is not; an object moved
    // under a dying parent dies with it. Activation hooks are held while the world is locked.
    void SetParent(Transform* parent, bool keepWorld = false);
    bool IsChildOf(const Transform& ancestor) const;

    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Descendant by a relative "/"-separated path of names; an empty path is this node; null if missing.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Invalidate();
    }
    float localAngle() const { return localAngle_; }
    void SetLocalAngle(float degrees) {
        localAngle_ = degrees;
        Invalidate();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Invalidate();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float angle() const;
    void SetAngle(float degrees);
    Vector3 lossyScale() const;

    // Directions of the local axes in world space (unit length).
    Vector2 right() const { return Vector2::FromAngle(angle()); }
    Vector2 up() const { return Vector2::FromAngle(angle() + 90.0f); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const { return local.Rotated(angle()); }
    Vector2 InverseTransformDirection(Vector2 world) const { return world.Rotated(-angle()); }

private:
    friend class World;
    struct Affine {  // x' = a x + b y + tx, y' = c x + d y + ty, z' = sz z + tz
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    };
    const Affine& LocalToWorld() const;
    // A node whose cache is stale has stale descendants too, so marking stops at the first stale one.
    void Invalidate() {
        if (!stale_) InvalidateSubtree();
    }
    void InvalidateSubtree();
    std::vector<Transform*>& Siblings();
    void Detach();  // leaves the sibling list (the parent's children or the world's roots)

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    float localAngle_ = 0;
    Vector3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable float worldAngle_ = 0;
    mutable bool stale_ = true;
};

}  // namespace Engine

/*
 * Maintains the object tree and maps points between local and world space. A node stores its local
 * placement; LocalToWorld combines it with the parent's matrix on demand and caches the result
 * until Invalidate marks it stale. The world-space setters convert into the parent's space and
 * store local values. Changes of parent or sibling order edit the list returned by Siblings, then
 * have the World reorder its live objects.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/assert.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace Engine {

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

std::vector<Transform*>& Transform::Siblings() { return parent_ ? parent_->children_ : owner_->world().roots_; }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::Detach() {
    auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    VELORIN_ASSERT(it != siblings.end(), "[Transform] \"" + owner_->name() + "\" is not among its siblings");
    if (it != siblings.end()) siblings.erase(it);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && &parent->owner_->world() != &owner_->world()) {
        VELORIN_MISUSE("[Transform] Cannot parent \"" + owner_->name() + "\" under another world's object");
        return;
    }
    // IsChildOf counts a node as its own child, so this also catches parenting to itself. A cycle
    // would make the upward walks endless.
    if (parent && parent->IsChildOf(*this)) {
        VELORIN_MISUSE("[Transform] Cannot parent \"" + owner_->name() + "\" under itself or its descendant");
        return;
    }
    bool parentDying = parent && parent->owner_->IsDestroying();
    if (owner_->IsDestroying() && !parentDying) {
        VELORIN_MISUSE("[Transform] Cannot move \"" + owner_->name() + "\" out of a dying tree");
        return;
    }
    // Both values derive from the old parent, so they are read before the link changes.
    Vector3 worldPos = position();
    float worldAngle = angle();
    // Detach finds the old list through parent_, so it runs before parent_ is replaced; the push
    // below then reaches the new list.
    Detach();
    parent_ = parent;
    Siblings().push_back(this);
    Invalidate();
    // Position and angle are restored, but the local scale stays as it was, so the world scale can
    // change under a scaled parent.
    if (keepWorld) {
        SetPosition(worldPos);
        SetAngle(worldAngle);
    }
    World& world = owner_->world();
    world.ReorderLive(*owner_);
    if (parentDying && !owner_->IsDestroying()) world.MarkDestroying(*owner_);
    world.RefreshActivation(*owner_);
}

int Transform::GetSiblingIndex() const {
    auto& s = const_cast<Transform*>(this)->Siblings();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The index counts places after this node is taken out: in A, B, C, moving A to index 1 gives
    // B, A, C.
    Detach();
    auto& s = Siblings();
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    owner_->world().ReorderLive(*owner_);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    size_t start = 0;
    while (node && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        // Empty segments are skipped, so "/a//b/" finds the same node as "a/b".
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        // The first child with the name is taken and there is no turning back: if two children are
        // named "a" and only the second holds "b", "a/b" finds nothing.
        for (Transform* child : node->children_)
            if (child->owner_->name() == segment) {
                next = child;
                break;
            }
        node = next;
    }
    return const_cast<Transform*>(node);
}

const Transform::Affine& Transform::LocalToWorld() const {
    if (!stale_) return world_;
    float r = localAngle_ * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    // Scale applies before rotation: with 90 degrees and scale (2, 1), the local point (1, 0)
    // lands at about (0, 2) before the offset is added.
    Affine l{cs * localScale_.x, -sn * localScale_.y, sn * localScale_.x, cs * localScale_.y,
             localPosition_.x,   localPosition_.y,    localScale_.z,      localPosition_.z};
    if (!parent_) {
        world_ = l;
        worldAngle_ = localAngle_;
    } else {
        // This call refreshes the parent first, so its worldAngle_ is current when read below.
        // Angles are added without wrapping: 350 under a parent at 20 gives 370.
        const Affine& p = parent_->LocalToWorld();
        world_ = {p.a * l.a + p.b * l.c,           p.a * l.b + p.b * l.d,           p.c * l.a + p.d * l.c,
                  p.c * l.b + p.d * l.d,           p.a * l.tx + p.b * l.ty + p.tx, p.c * l.tx + p.d * l.ty + p.ty,
                  p.sz * l.sz,                     p.sz * l.tz + p.tz};
        worldAngle_ = parent_->worldAngle_ + localAngle_;
    }
    stale_ = false;
    return world_;
}

// LocalToWorld refreshes ancestors before the node itself, so a fresh node never sits below a
// stale one. That is why Invalidate may stop early.
void Transform::InvalidateSubtree() {
    stale_ = true;
    for (Transform* child : children_) child->Invalidate();
}

namespace {
Vector3 Apply(const auto& m, Vector3 v) {
    return {m.a * v.x + m.b * v.y + m.tx, m.c * v.x + m.d * v.y + m.ty, m.sz * v.z + m.tz};
}
Vector3 ApplyInverse(const auto& m, Vector3 v) {
    float det = m.a * m.d - m.b * m.c;
    // A collapsed axis cannot be inverted, so the point comes back unchanged instead of being
    // divided by nearly zero.
    if (std::fabs(det) < 1e-12f || std::fabs(m.sz) < 1e-12f) return v;
    float x = v.x - m.tx, y = v.y - m.ty;
    return {(m.d * x - m.b * y) / det, (-m.c * x + m.a * y) / det, (v.z - m.tz) / m.sz};
}
}  // namespace

// Only the parent's matrix is needed, so this node's own cache may stay stale.
Vector3 Transform::position() const { return parent_ ? Apply(parent_->LocalToWorld(), localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? ApplyInverse(parent_->LocalToWorld(), world) : world);
}

float Transform::angle() const {
    LocalToWorld();
    return worldAngle_;
}

void Transform::SetAngle(float degrees) { SetLocalAngle(parent_ ? degrees - parent_->angle() : degrees); }

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return Apply(LocalToWorld(), local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return ApplyInverse(LocalToWorld(), world); }

}  // namespace Engine

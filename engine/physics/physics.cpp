#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/assert.h"
#include "engine/log.h"

namespace Engine {
namespace {

// Half thickness of a capsule's core, and the shortest half length of it.
constexpr float kCoreHalf = 0.001f;
// Exits may disable more colliders, whose exits may disable more: this many rounds, then the next step.
constexpr int kMaxLeaveRounds = 32;

// Where a collider stands, as last given to Box2D.
struct Pose {
    float x = 0, y = 0, angle = 0, sx = 1, sy = 1;
    bool operator==(const Pose&) const = default;
};

template <class T>
bool EraseOne(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return false;
    *it = v.back();
    v.pop_back();
    return true;
}

}  // namespace

// Every collider is a sensor on a dynamic body of its own (Box2D reports contacts only when one body is
// dynamic), placed by the game and never integrated. Bodies may sleep, which makes a collider that keeps
// still as cheap as a static one; every change wakes the body first, since Box2D does not update contacts
// between two sleeping bodies.
struct Physics::Impl final : b2ContactListener, b2ContactFilter {
    struct Proxy {
        Handle<Collider> collider;
        b2Body* body = nullptr;   // made at the first step after it is tracked
        uint32_t object = 0;      // handle index of the collider's object: one object's colliders never meet
        uint64_t serial = 0;      // order of tracking: of two colliders in contact, the older hears first
        bool used = false;
        bool leaving = false;     // untracked while locked: leaves after the hooks
        bool dirty = true;        // shape or layer changed
        Pose pose;
        std::vector<uint32_t> touching;  // proxies whose enter was delivered and exit not yet
    };
    struct Record {
        bool begin;
        uint32_t a, b;
    };
    struct Exit {
        Handle<Collider> a, b;
    };

    explicit Impl(Physics& o) : owner(o), b2(b2Vec2(0, 0)) {
        b2.SetContactListener(this);
        b2.SetContactFilter(this);
        b2.SetAllowSleeping(true);
        b2.SetContinuousPhysics(false);
    }

    Physics& owner;
    b2World b2;
    std::vector<Proxy> proxies;
    std::vector<uint32_t> freeSlots;
    std::vector<Record> records;  // contacts begun and ended during the step, in Box2D's order
    std::vector<uint32_t> leaving;
    std::vector<Exit> exitScratch;
    bool inStep = false;
    uint64_t nextSerial = 0;

    static uint32_t Index(b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); }

    // --- Box2D callbacks (inside Step: record only) ---

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) && proxies[Index(a)].object != proxies[Index(b)].object;
    }
    void BeginContact(b2Contact* c) override {
        if (inStep) records.push_back({true, Index(c->GetFixtureA()), Index(c->GetFixtureB())});
    }
    void EndContact(b2Contact* c) override {
        // Outside Step (a body destroyed) the leave itself delivers the exits.
        if (inStep) records.push_back({false, Index(c->GetFixtureA()), Index(c->GetFixtureB())});
    }

    // --- placing ---

    static Pose ReadPose(const Collider& c) {
        const Transform& t = c.transform();
        Pose p;
        Vector2 at = c.offset_ == Vector2{} ? t.position().xy() : t.TransformPoint(Vector3(c.offset_)).xy();
        p.x = at.x;
        p.y = at.y;
        if (c.capsule_) p.angle = t.angle();  // a circle does not turn
        Vector3 s = t.lossyScale();
        p.sx = std::fabs(s.x);
        p.sy = std::fabs(s.y);
        return p;
    }

    b2Filter Filter(const Collider& c) const {
        b2Filter f;
        f.categoryBits = static_cast<uint16_t>(MaskOf(c.layer_));
        f.maskBits = static_cast<uint16_t>(owner.matrix_.MaskFor(c.layer_));
        return f;
    }

    static float CircleRadius(const Collider& c, const Pose& p) { return c.radius_ * std::max(p.sx, p.sy); }

    static b2PolygonShape Capsule(const Collider& c, const Pose& p) {
        bool vertical = c.direction_ == CapsuleDirection::Vertical;
        float along = vertical ? p.sy : p.sx, across = vertical ? p.sx : p.sy;
        float radius = c.radius_ * across;
        float half = std::max(kCoreHalf, c.length_ * along * 0.5f - radius);
        b2PolygonShape shape;
        if (vertical) shape.SetAsBox(kCoreHalf, half);
        else shape.SetAsBox(half, kCoreHalf);
        shape.m_radius = radius;  // a rounded box: exactly a capsule for overlap tests
        return shape;
    }

    void CreateBody(uint32_t i, const Collider& c, const Pose& pose) {
        Proxy& p = proxies[i];
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(pose.x, pose.y);
        bd.angle = pose.angle * kDeg2Rad;
        bd.fixedRotation = true;
        bd.gravityScale = 0;
        p.body = b2.CreateBody(&bd);
        b2FixtureDef fd;
        fd.isSensor = true;
        fd.density = 0;
        fd.filter = Filter(c);
        fd.userData.pointer = i;
        b2CircleShape circle;
        b2PolygonShape capsule;
        if (c.capsule_) {
            capsule = Capsule(c, pose);
            fd.shape = &capsule;
        } else {
            circle.m_radius = CircleRadius(c, pose);
            fd.shape = &circle;
        }
        p.body->CreateFixture(&fd);
        p.pose = pose;
        p.dirty = false;
    }

    void Reshape(Proxy& p, const Collider& c, const Pose& pose) {
        b2Fixture* f = p.body->GetFixtureList();
        if (c.capsule_) *static_cast<b2PolygonShape*>(f->GetShape()) = Capsule(c, pose);
        else static_cast<b2CircleShape*>(f->GetShape())->m_radius = CircleRadius(c, pose);
        f->SetFilterData(Filter(c));
    }

    // Gives Box2D what moved or changed since the last step; makes the bodies of new colliders.
    void Sync() {
        for (uint32_t i = 0; i < proxies.size(); ++i) {
            Proxy& p = proxies[i];
            if (!p.used || p.leaving) continue;
            const Collider* c = p.collider.Get();
            if (!c) {  // gone without being disabled: its contacts end with nobody told
                Log::Error("[Physics] A collider went without leaving");
                Leave(i);
                continue;
            }
            Pose now = ReadPose(*c);
            if (!p.body) {
                CreateBody(i, *c, now);
                continue;
            }
            if (!p.dirty && now == p.pose) continue;
            if (p.dirty || now.sx != p.pose.sx || now.sy != p.pose.sy) Reshape(p, *c, now);
            p.pose = now;
            p.dirty = false;
            p.body->SetAwake(true);
            p.body->SetTransform(b2Vec2(now.x, now.y), now.angle * kDeg2Rad);
        }
    }

    // --- delivering ---

    static bool Dying(const Proxy& p) {
        const Collider* c = p.collider.Get();
        return !c || c->IsDestroying() || c->gameObject().IsDestroying();
    }
    // Switched off by a hook of this walk: the flags change at once, its leave waits for the world's lock.
    static bool SwitchedOff(const Proxy& p) {
        const Collider* c = p.collider.Get();
        return !c || !c->enabled() || !c->gameObject().activeInHierarchy();
    }

    // The hook on every active and enabled component of self's object, given the other collider.
    static void Notify(bool enter, const Handle<Collider>& self, const Handle<Collider>& other) {
        const Collider* s = self.Get();
        if (!s) return;
        Handle<GameObject> object(&s->gameObject());
        for (size_t k = 0;; ++k) {
            GameObject* go = object.Get();
            Collider* o = other.Get();
            if (!go || !o || go->IsDestroying() || !go->activeInHierarchy() || k >= go->components().size()) return;
            Component* c = go->components()[k].get();
            if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
            if (enter) ComponentAccess::TriggerEnter(*c, *o);
            else ComponentAccess::TriggerExit(*c, *o);
        }
    }

    static void Deliver(bool enter, const Handle<Collider>& a, const Handle<Collider>& b) {
        Notify(enter, a, b);
        Notify(enter, b, a);
    }

    // The step's records, in order, with the world locked: what the hooks switch on or off gets its own
    // hooks after the walk, and the colliders switched off leave then, with their exits.
    void Dispatch() {
        owner.locked_ = true;
        {
            World::Lock lock(owner.world_);
            DeliverRecords();
        }
        records.clear();
        owner.locked_ = false;
        Flush();
    }

    void DeliverRecords() {
        for (size_t r = 0; r < records.size(); ++r) {
            Record rec = records[r];
            if (proxies[rec.a].serial > proxies[rec.b].serial) std::swap(rec.a, rec.b);
            Proxy& a = proxies[rec.a];
            Proxy& b = proxies[rec.b];
            if (rec.begin) {
                if (a.leaving || b.leaving || Dying(a) || Dying(b) || SwitchedOff(a) || SwitchedOff(b)) continue;
                if (std::find(a.touching.begin(), a.touching.end(), rec.b) != a.touching.end()) continue;
                a.touching.push_back(rec.b);
                b.touching.push_back(rec.a);
            } else {
                if (!EraseOne(a.touching, rec.b)) continue;
                EraseOne(b.touching, rec.a);
            }
            Handle<Collider> ha = a.collider, hb = b.collider;  // the hooks may grow the proxy list
            Deliver(rec.begin, ha, hb);
        }
    }

    // --- leaving ---

    void Leave(uint32_t i) {
        proxies[i].leaving = true;
        leaving.push_back(i);
    }

    // Removes the leaving colliders and delivers their exits, round after round while exits make more leave.
    void Flush() {
        for (int round = 0; !leaving.empty(); ++round) {
            if (round == kMaxLeaveRounds) {
                Log::Error("[Physics] Colliders keep leaving from exit hooks; the rest leave at the next step");
                return;
            }
            std::vector<uint32_t> batch;
            batch.swap(leaving);
            std::vector<Exit> exits;
            exits.swap(exitScratch);
            for (uint32_t i : batch) Remove(i, exits);
            owner.locked_ = true;
            {
                World::Lock lock(owner.world_);
                for (const Exit& e : exits) Deliver(false, e.a, e.b);
            }  // colliders the exit hooks switched off join the next round
            owner.locked_ = false;
            exits.clear();
            if (exitScratch.capacity() < exits.capacity()) exitScratch.swap(exits);
        }
    }

    void Remove(uint32_t i, std::vector<Exit>& exits) {
        Proxy& p = proxies[i];
        if (p.body) b2.DestroyBody(p.body);
        for (uint32_t o : p.touching) {
            EraseOne(proxies[o].touching, i);
            exits.push_back({p.collider, proxies[o].collider});
        }
        p = Proxy{};
        freeSlots.push_back(i);
    }
};

Physics::Physics(World& world)
    : world_(world), matrix_(LayerMatrix::Game()), impl_(std::make_unique<Impl>(*this)) {
    world.SetService(this);
    world.AddSystem(this);
    for (Transform* root : world.roots())
        for (Collider* c : root->gameObject().GetComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled() && !c->physics_) Track(*c);
}

Physics::~Physics() {
    world_.ClearService(this);
    world_.RemoveSystem(this);
    for (Impl::Proxy& p : impl_->proxies)
        if (Collider* c = p.collider.Get(); c && c->physics_ == this) c->physics_ = nullptr;
}

void Physics::SetLayerMatrix(const LayerMatrix& matrix) {
    matrix_ = matrix;
    for (Impl::Proxy& p : impl_->proxies) p.dirty = true;
}

void Physics::Track(Collider& c) {
    Impl& m = *impl_;
    uint32_t i;
    if (!m.freeSlots.empty()) {
        i = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        i = static_cast<uint32_t>(m.proxies.size());
        m.proxies.emplace_back();
    }
    Impl::Proxy& p = m.proxies[i];
    p.used = true;
    p.collider = &c;
    p.object = c.gameObject().HandleIndex();
    p.serial = m.nextSerial++;
    c.physics_ = this;
    c.proxy_ = i;
}

void Physics::Untrack(Collider& c) {
    c.physics_ = nullptr;
    impl_->Leave(c.proxy_);
    if (!locked_) impl_->Flush();
}

void Physics::Forget(Collider& c) {
    // From the collider's destructor: nobody may be handed it any more.
    impl_->proxies[c.proxy_].collider = nullptr;
    Untrack(c);
}

void Physics::Changed(Collider& c) { impl_->proxies[c.proxy_].dirty = true; }

void Physics::FixedStep(float dt) {
    VELORIN_ASSERT(!locked_, "Physics stepped from inside its own hooks");
    if (locked_ || dt <= 0) return;
    Impl& m = *impl_;
    m.Flush();
    m.Sync();
    locked_ = true;
    m.inStep = true;
    m.b2.Step(dt, 1, 1);
    m.inStep = false;
    ++steps_;
    simulated_ += dt;
    m.Dispatch();
}

std::vector<Collider*> Physics::OverlapCircle(Vector2 center, float radius, LayerMask mask) const {
    struct Query final : b2QueryCallback {
        const Impl& m;
        LayerMask mask;
        b2CircleShape circle;
        b2Transform xf;
        std::vector<Collider*> found;
        explicit Query(const Impl& impl) : m(impl) {}
        bool ReportFixture(b2Fixture* f) override {
            const Impl::Proxy& p = m.proxies[Impl::Index(f)];
            if (p.leaving || !(f->GetFilterData().categoryBits & mask)) return true;
            Collider* c = p.collider.Get();
            if (c && b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
                found.push_back(c);
            return true;
        }
    } query(*impl_);
    query.mask = mask;
    query.circle.m_radius = std::max(0.0f, radius);
    query.xf.Set(b2Vec2(center.x, center.y), 0);
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    impl_->b2.QueryAABB(&query, box);
    return std::move(query.found);
}

int Physics::colliderCount() const {
    int n = 0;
    for (const Impl::Proxy& p : impl_->proxies) n += p.used && !p.leaving;
    return n;
}

int Physics::contactCount() const {
    size_t n = 0;
    for (const Impl::Proxy& p : impl_->proxies) n += p.touching.size();
    return static_cast<int>(n / 2);
}

}  // namespace Engine

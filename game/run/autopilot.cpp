#include "game/run/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/world.h"
#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/world/area.h"
#include "game/world/entity.h"
#include "game/world/meteor.h"
#include "game/world/meteor_kind.h"
#include "game/world/mission.h"
#include "game/world/particle.h"
#include "game/world/particle_belt.h"
#include "game/world/plasma_bunch.h"
#include "game/world/ufo.h"

namespace Velorin {
namespace {

using Engine::Vector2;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool Live(const Engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

// Seconds until a point moving at relative velocity v from offset p is nearest the origin; its offset
// then in closest. Negative: it is moving away.
float ClosestApproach(Vector2 p, Vector2 v, Vector2& closest) {
    const float vv = v.SqrMagnitude();
    const float t = vv > 1e-6f ? -Vector2::Dot(p, v) / vv : -1;
    closest = p + v * std::max(t, 0.0f);
    return t;
}

// A unit vector away from the origin through offset, or across the motion when offset is (near) zero.
Vector2 Away(Vector2 offset, Vector2 motion) {
    if (offset.SqrMagnitude() > 1e-6f) return offset.Normalized();
    return Vector2(-motion.y, motion.x).Normalized();
}

}  // namespace

// --- the hook ---

void Autopilot::SetEngaged(bool engaged) {
    if (engaged == engaged_) return;
    engaged_ = engaged;
    framesToDecide_ = 0;
    if (!engaged) Release();
}

void Autopilot::OnEnable() {
    if (!Framework::Autopilot::Of(world())) {
        Framework::Autopilot::Register(world(), *this);
        registered_ = true;
    }
}

void Autopilot::OnDisable() {
    Release();
    if (registered_) Framework::Autopilot::Unregister(world(), *this);
    registered_ = false;
}

void Autopilot::OnDestroy() {
    if (registered_) Framework::Autopilot::Unregister(world(), *this);
    registered_ = false;
}

Core* Autopilot::TheCore() {
    if (!core)
        if (const Framework::Director* director = Framework::Director::Of(world()))
            core = director->Get<Core>("Core");
    return core.Get();
}

// Lets go of every control it holds.
void Autopilot::Release() {
    Core* c = core.Get();
    if (c && c->GetRocketTask().get() == task_) ApplyRunControls(*c, RunControls{}, applied_);
    applied_ = RunControls{};
}

void Autopilot::Listen(Core& c) {
    if (listened_.Get() == &c) return;
    listened_ = &c;
    meteors_.clear();
    Engine::Handle<Autopilot> self = this;
    c.MeteorGot.Subscribe([self](Meteor* m) {
        Autopilot* a = self.Get();
        if (!a || !m) return;
        for (const Tracked& t : a->meteors_)
            if (t.meteor.Get() == m) return;
        a->meteors_.push_back({m, m->transform().position().xy(), {}, false});
    });
}

void Autopilot::Update() {
    Core* c = TheCore();
    if (!c) return;
    Listen(*c);
    TrackMeteors();
    if (!engaged_) return;
    const void* task = c->GetRocketTask().get();
    if (task != task_) {
        // A new run starts with every control released.
        task_ = task;
        applied_ = RunControls{};
        lastBurn_ = lastPress_ = -Engine::kInfinity;
        framesToDecide_ = 0;
    }
    RunControls now = Decide(*c);
    ApplyRunControls(*c, now, applied_);
    applied_ = now;
}

void Autopilot::TrackMeteors() {
    const float dt = world().time().deltaTime;
    std::erase_if(meteors_, [](const Tracked& t) {
        const Meteor* m = t.meteor.Get();
        return !Live(m) || m->Collided();
    });
    for (Tracked& t : meteors_) {
        Vector2 p = t.meteor->transform().position().xy();
        if (t.seen && dt > 0) t.velocity = (p - t.last) / dt;
        t.last = p;
        t.seen = true;
    }
}

// --- the decision ---

RunControls Autopilot::Decide(Core& c) {
    const std::shared_ptr<Core::RocketTask>& task = c.GetRocketTask();
    if (!task || c.GetState() != Core::State::Go || task->health <= 0 || !c.rocket) return {};
    const Engine::Transform& t = c.rocket->transform();
    const Vector2 at = t.position().xy(), up = t.up(), velocity = task->velocity.xy();

    if (--framesToDecide_ <= 0) {
        plan_ = Plan(c, at, velocity);
        aimError_ = random_.Range(-1.0f, 1.0f) * (1 - skill) * 30;
        framesToDecide_ = static_cast<int>(std::lround(2 + (1 - skill) * 14));
    }

    RunControls out;
    // Steer the velocity, not the nose: point along what the velocity lacks and burn while aligned.
    const float cruise = c.GetRocketMaxSpeed() * 0.9f;
    const Vector2 wanted = plan_.Rotated(aimError_) * cruise;
    const Vector2 lack = wanted - velocity;
    const Vector2 nose = lack.Magnitude() > 0.6f ? lack : wanted;
    const float error = Vector2::SignedAngle(up, nose);
    // Burning up to a right angle off the nose still gives what is lacking more than it takes.
    out.thrust = lack.Magnitude() > 0.6f && std::abs(error) < 75;

    const PlayerProfile* profile = c.playerProfile.get();
    const bool onRight = profile && profile->turnControlsOnRight;
    const float w = c.GetMaxAngleSpeed();
    if (profile && profile->stickOn) {
        const float step = w * world().time().deltaTime;
        const float delta = std::clamp(error, -step, step);
        out.stickDelta = onRight ? -delta : delta;  // the flight mirrors the stick for controls on the right
    } else {
        // The turn buttons ask for full turn rate or none; counter-clockwise is "TurnLeft" with the
        // controls on the right and "TurnRight" with them on the left.
        const float rate = error * 6;
        const bool ccw = rate > w / 3, cw = rate < -w / 3;
        out.left = onRight ? ccw : cw;
        out.right = onRight ? cw : ccw;
    }

    // Forsage is a second press of the thrust within the double-click time: off, on, off, on. It is burnt on
    // a long clear way ahead or to outrun the UFO, and lasts while the thrust is held.
    Ufo* ufo = c.ufo;
    const bool chased = c.ufoTask && Live(ufo) && Vector2::Distance(ufo->transform().position().xy(), at) < 12;
    const bool burn = out.thrust && !c.forsage && std::abs(error) < 20 && task->forsageUlta > 0.6f && threat_ > 2 &&
                      (targetDistance_ > 18 || chased) && task->time - lastBurn_ > 3;
    if (burn && tapStep_ < 4) {
        out.thrust = tapStep_ % 2 == 1;
        if (++tapStep_ == 4) lastBurn_ = task->time;
    } else {
        tapStep_ = 0;
        // Any other press waits out the double-click time, two quick ones would start forsage by chance;
        // unless something has to be dodged now.
        const float doubleClick = c.balanceData && c.balanceData->rocket ? c.balanceData->rocket->doubleClick : 0;
        if (out.thrust && !applied_.thrust && !urgent_ && task->time - lastPress_ <= doubleClick) out.thrust = false;
    }
    if (out.thrust && !applied_.thrust) lastPress_ = task->time;

    // A control is pressed for one frame, then let go.
    const bool ufoNear = c.ufoTask && Live(ufo) &&
                         Vector2::Distance(ufo->transform().position().xy(), at) < c.GetShockWaveRadius() * 0.8f;
    out.shockWave = !applied_.shockWave && task->shockWaveUlta >= 1 && (threat_ < 0.5f || ufoNear);
    out.slowMotion = !applied_.slowMotion && task->slowMotionUlta >= 1 && !c.ultaSlowMotionEffect && threat_ < 1.2f;
    return out;
}

Vector2 Autopilot::Plan(Core& c, Vector2 at, Vector2 velocity) {
    Vector2 goal = Goal(c, at, velocity);
    float threat = Engine::kInfinity;
    Vector2 avoid = AvoidBodies(c, at, velocity) + AvoidMeteors(at, velocity, threat) + StayInside(c, at);
    threat_ = threat;
    urgent_ = avoid.Magnitude() > 1 || threat < 1;
    if (Ufo* ufo = c.ufo; c.ufoTask && Live(ufo)) {
        const Vector2 off = at - ufo->transform().position().xy();
        const float d = off.Magnitude();
        // Kept at arm's length, not fled: the plasma is still there to take.
        if (d < 4) avoid += Away(off, velocity) * ((4 - d) / 4 * 2);
    }
    Vector2 plan = goal + avoid;
    // Close to a disc nothing may lead towards it, what it dodges included: only round it.
    if (const Mission* mission = c.GetMission())
        for (const Entity* e : mission->Entities()) {
            if (!Live(e) || !e->hasBody) continue;
            const Vector2 to = e->transform().position().xy() - at;
            const float d = to.Magnitude();
            if (d < 1e-3f || d - e->BodyRadius() > 4) continue;
            const Vector2 in = to / d;
            if (const float toward = Vector2::Dot(plan, in); toward > 0) plan -= in * (toward * 1.5f);
        }
    return plan.SqrMagnitude() > 1e-6f ? plan.Normalized() : goal;
}

// The best target's direction: plasma, the kits it wants; without any, drift along the nearest ring.
Vector2 Autopilot::Goal(Core& c, Vector2 at, Vector2 velocity) {
    const Mission* mission = c.GetMission();
    const std::shared_ptr<Core::RocketTask>& task = c.GetRocketTask();
    const Vector2 heading = velocity.SqrMagnitude() > 0.25f ? velocity.Normalized() : c.rocket->transform().up();
    std::vector<const Entity*> bodies;
    if (mission)
        for (const Entity* e : mission->Entities())
            if (Live(e) && e->hasBody) bodies.push_back(e);

    // Plasma beside a disc, or behind one, is left alone: the way in is the way to a crash.
    auto reachable = [&](Vector2 p) {
        const Vector2 way = p - at;
        const float length = way.Magnitude();
        for (const Entity* e : bodies) {
            const Vector2 centre = e->transform().position().xy();
            const float clear = e->BodyRadius() + 0.9f;
            if (Vector2::Distance(p, centre) < clear) return false;
            const float along = length > 1e-3f ? std::clamp(Vector2::Dot(centre - at, way) / length, 0.0f, length) : 0;
            if (Vector2::Distance(at + way * (along / std::max(length, 1e-3f)), centre) < clear) return false;
        }
        return true;
    };
    float best = Engine::kInfinity;
    Vector2 target;
    auto consider = [&](Vector2 p, float weight) {
        const Vector2 to = p - at;
        const float d = to.Magnitude();
        if (d < 1e-3f || !reachable(p)) return;
        const float turn = 1 - Vector2::Dot(heading, to / d);  // 0 ahead … 2 behind
        const float cost = d * (1 + 0.6f * turn) * weight;
        if (cost < best) {
            best = cost;
            target = p;
        }
    };
    for (const Entity* e : bodies)
        for (const PlasmaBelt* belt : e->PlasmaBelts)
            if (Live(belt))
                for (const Particle* p : belt->particles)
                    if (Live(p)) consider(p->transform().position().xy(), 1);
    for (const Engine::Handle<PlasmaBunch>& h : c.plasmaBunches)
        if (const PlasmaBunch* bunch = h.Get(); Live(bunch))
            for (const auto& [p, life] : bunch->particlesLifes)
                if (Live(p)) consider(p->transform().position().xy(), 1);
    const float healthShare = c.GetRocketMaxHealth() > 0 ? task->health / c.GetRocketMaxHealth() : 1;
    for (const Tracked& m : meteors_) {
        const MeteorKind kind = m.meteor->Kind();
        if (!IsKit(kind)) continue;
        const bool wanted = kind == MeteorKind::MedKit ? healthShare < 0.7f
                            : kind == MeteorKind::ForsageKit ? task->forsageUlta < 1
                                                             : true;
        if (wanted) consider(m.last, kind == MeteorKind::MedKit ? 0.4f : 0.6f);
    }

    // Low on forsage, or nothing to collect: skim the nearest ring to charge it.
    targetDistance_ = best < Engine::kInfinity ? Vector2::Distance(target, at) : 0;
    const bool charge = task->forsageUlta < 0.3f && best > 12;
    if (best < Engine::kInfinity && !charge) return (target - at).Normalized();
    const Entity* nearest = nullptr;
    float nearestDistance = Engine::kInfinity;
    for (const Entity* e : bodies) {
        const float d = Vector2::Distance(at, e->transform().position().xy()) - e->ProximityRadius();
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = e;
        }
    }
    if (!nearest) return heading;
    const Vector2 centre = nearest->transform().position().xy();
    const float ring = (nearest->BodyRadius() * 0.35f + nearest->ProximityRadius() * 0.65f);
    const Vector2 off = at - centre;
    const float d = off.Magnitude();
    const Vector2 out = Away(off, heading);
    // Around in the sense it is already going, pulled onto the ring.
    Vector2 tangent(-out.y, out.x);
    if (Vector2::Dot(tangent, heading) < 0) tangent = -tangent;
    return (tangent + out * std::clamp((ring - d) * 0.5f, -1.5f, 1.5f)).Normalized();
}

Vector2 Autopilot::AvoidBodies(Core& c, Vector2 at, Vector2 velocity) const {
    const Mission* mission = c.GetMission();
    if (!mission) return {};
    const float margin = Lerp(0.4f, 1.6f, skill) + 0.08f * velocity.Magnitude();
    // Seeing a disc in time means before the turn, the burn and the reaction it takes to miss it.
    const float horizon = Lerp(0.8f, 2.2f, skill);
    Vector2 push;
    for (const Entity* e : mission->Entities()) {
        if (!Live(e) || !e->hasBody) continue;
        const float r = e->BodyRadius();
        const Vector2 off = at - e->transform().position().xy();
        const float d = off.Magnitude();
        const float near = r + margin + 1.5f;
        if (d < near) push += Away(off, velocity) * ((near - d) / (margin + 1.5f) * 3);
        Vector2 closest;
        const float when = ClosestApproach(off, velocity, closest);
        if (when > 0 && when < horizon && closest.Magnitude() < r + margin)
            push += Away(closest, velocity) * (3 * (1.3f - when / horizon));
    }
    return push;
}

Vector2 Autopilot::AvoidMeteors(Vector2 at, Vector2 velocity, float& nearestThreat) const {
    const float horizon = Lerp(0.6f, 2.0f, skill);
    Vector2 push;
    for (const Tracked& m : meteors_) {
        if (IsKit(m.meteor->Kind())) continue;
        const Vector2 off = at - m.last;
        Vector2 closest;
        const float when = ClosestApproach(off, velocity - m.velocity, closest);
        const float reach = 1.5f + m.meteor->GetSize() * 0.5f;
        if (off.Magnitude() < reach + 1) {
            push += Away(off, velocity) * 2;
            nearestThreat = 0;
        }
        if (when > 0 && when < horizon && closest.Magnitude() < reach + 1) {
            push += Away(closest, velocity - m.velocity) * (2.5f * (1.2f - when / horizon));
            nearestThreat = std::min(nearestThreat, when);
        }
    }
    return push;
}

Vector2 Autopilot::StayInside(Core& c, Vector2 at) const {
    const Area* area = c.GetArea();
    const Engine::CapsuleCollider* capsule = area ? area->capsuleCollider2D : nullptr;
    if (!capsule) return {};
    const Vector2 centre = area->transform().position().xy() + capsule->offset();
    const float r = capsule->radius(), half = std::max(capsule->length() / 2 - r, 0.0f);
    const Vector2 axis = capsule->direction() == Engine::CapsuleDirection::Vertical ? Vector2::Up() : Vector2::Right();
    const Vector2 q = centre + axis * std::clamp(Vector2::Dot(at - centre, axis), -half, half);
    const Vector2 off = at - q;
    const float d = off.Magnitude(), edge = r - 10;
    if (d <= edge || d < 1e-3f) return {};
    return -off / d * ((d - edge) / 4);
}

}  // namespace Velorin

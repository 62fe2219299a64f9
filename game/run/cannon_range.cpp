/*
 * Trigger contacts fill and empty the target map, and Update turns that map into one shooting
 * flag. Exit, Update and ForgetAll pass an entry through Forget before dropping it, so that its
 * mark goes back. SetShooting raises the event on a change only; Clear raises it in any case and
 * then drops the subscribers.
 */
#include "game/run/cannon_range.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "framework/pool.h"
#include "game/run/collider_size.h"
#include "game/run/handle_key.h"
#include "game/screens/aim.h"

namespace Velorin {

// The last Shooting(false) has to go out before the event is cleared, or the subscribers would
// miss it.
void CannonRange::Clear() {
    shooting = false;
    Shooting.Invoke(false);
    StopAllRoutines();
    ForgetAll();
    Shooting.Clear();
}

int CannonRange::AimedCount() const {
    int n = 0;
    for (const auto& [key, target] : targets) n += target.aimed ? 1 : 0;
    return n;
}

void CannonRange::OnTriggerEnter(Engine::Collider& other) {
    if (std::find(layers.begin(), layers.end(), other.layer()) == layers.end()) return;
    // A collider already known keeps its entry, so a repeated enter takes no second mark.
    auto [it, added] = targets.try_emplace(HandleKey(other));
    if (!added) return;
    Target& target = it->second;
    target.collider = &other;
    if (Framework::Pool* marks = pool.Get()) {
        if (Aim* aim = marks->Get<Aim>("Aim")) {
            aim->Init(&other);
            target.aim = aim;
        }
    }
}

void CannonRange::OnTriggerExit(Engine::Collider& other) {
    auto it = targets.find(HandleKey(other));
    if (it == targets.end()) return;
    Forget(it->second);
    targets.erase(it);
}

// Switched off, the range hears no more exits: what it held is forgotten here.
void CannonRange::OnDisable() {
    ForgetAll();
    SetShooting(false);
}

void CannonRange::Update() {
    Engine::Vector2 at = transform().position().xy();
    Engine::Vector2 up = transform().up();
    for (auto it = targets.begin(); it != targets.end();) {
        Engine::Collider* collider = it->second.collider.Get();
        if (!collider) {
            Forget(it->second);
            it = targets.erase(it);
            continue;
        }
        Engine::Vector2 d = collider->worldCenter() - at;
        // A collider 2 wide at distance 10 gives atan(1.41 / 10), about 8 degrees; with a
        // coefficient of 1 it is aimed up to about 16 degrees off the heading.
        float half = std::atan2(ColliderSize(*collider).x * std::sqrt(2.0f) * 0.5f, d.Magnitude()) * Engine::kRad2Deg;
        bool aimed = d.SqrMagnitude() > 0 ? Engine::Vector2::Angle(d, up) <= 2 * half * aimAngleCoef : true;
        it->second.aimed = aimed;
        if (Aim* aim = it->second.aim.Get()) aim->SetAimed(aimed);
        ++it;
    }
    SetShooting(AimedCount() > 0);
}

void CannonRange::SetShooting(bool on) {
    if (shooting == on) return;
    shooting = on;
    Shooting.Invoke(on);
}

void CannonRange::Forget(Target& target) {
    Aim* aim = target.aim.Get();
    target.aim = nullptr;
    // A mark that is already inactive is not returned again.
    if (aim && aim->gameObject().activeSelf()) aim->Return();
}

void CannonRange::ForgetAll() {
    for (auto& [key, target] : targets) Forget(target);
    targets.clear();
}

}  // namespace Velorin

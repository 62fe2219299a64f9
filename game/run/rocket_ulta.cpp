/*
 * Filters trigger contacts by layer, time and state, and passes the accepted ones on a routine
 * step later. Entries and exits share Do but keep separate time tables, so a quick pass through
 * the field can raise both events.
 */
#include "game/run/rocket_ulta.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/run/handle_key.h"
#include "game/world/meteor.h"

namespace Velorin {

void RocketUlta::Clear() {
    StopAllRoutines();
    startTimes.clear();
    endTimes.clear();
    StartCharging.Clear();
    EndCharging.Clear();
}

void RocketUlta::OnTriggerEnter(Engine::Collider& other) { Do(other, startTimes, StartCharging); }

void RocketUlta::OnTriggerExit(Engine::Collider& other) { Do(other, endTimes, EndCharging); }

void RocketUlta::Do(Engine::Collider& other, Times& times, Engine::Event<Engine::GameObject*>& event) {
    if (std::find(layers.begin(), layers.end(), other.layer()) == layers.end()) return;
    double now = world().time().time;
    uint64_t key = HandleKey(other);
    // With minDelta 1, a contact accepted at 5.0 blocks one at 5.6 but not one at 6.0; the refused
    // one leaves the stored time alone.
    if (auto last = times.find(key); last != times.end() && now - last->second < minDelta) return;
    Engine::GameObject& go = other.gameObject();
    // A meteor that hit the rocket or a shield is finished; an asteroid that did has hidden.
    if (const Meteor* meteor = go.GetComponent<Meteor>()) {
        if (meteor->Collided()) return;
    } else if (!go.activeInHierarchy()) {
        return;
    }
    times[key] = now;
    if (gameObject().activeInHierarchy() && !IsDestroying()) StartRoutine(RaiseLater(event, &go));
}

Engine::Routine RocketUlta::RaiseLater(Engine::Event<Engine::GameObject*>& event,
                                           Engine::Handle<Engine::GameObject> go) {
    co_await Engine::NextFrame{};
    // The handle is resolved only after the wait, as the object may be gone by then.
    if (Engine::GameObject* object = go.Get()) event.Invoke(object);
}

}  // namespace Velorin

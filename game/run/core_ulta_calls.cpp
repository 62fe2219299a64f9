// What the run asks of the ultas: their charges, the ulta field, the reaper and the cannon range. Until
// those parts are in the run, the charges are kept here by the same rule their setters follow (clamped
// to 0..1, then the change event) and the parts' calls are said in the log.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "game/run/core.h"

namespace Velorin {
namespace {

void Say(const std::string& call) { Engine::Log::Debug("[Core] (no ultas) " + call); }

// The charge clamped to 0..1; the previous value is returned.
float Store(float& charge, float value) {
    float previous = charge;
    charge = std::clamp(value, 0.0f, 1.0f);
    return previous;
}

}  // namespace

void Core::UltaForsage(float value) {
    if (!rocketTask) return;
    float previous = Store(rocketTask->forsageUlta, value);
    ForsageUltaChanged.Invoke(previous, rocketTask->forsageUlta, false);
}

void Core::UltaSlowMotion(float value) {
    if (!rocketTask) return;
    float previous = Store(rocketTask->slowMotionUlta, value);
    SlowMotionUltaChanged.Invoke(previous, rocketTask->slowMotionUlta);
}

void Core::UltaReaper(float value) {
    if (!rocketTask) return;
    Store(rocketTask->plasmaUlta, value);
    ReaperUltaChanged.Invoke(std::clamp(rocketTask->plasmaUlta / 0.9f, 0.0f, 1.0f));
}

void Core::UltaRunStarted() { Say("the field, reaper and cannon range on the rocket"); }
void Core::UltaBindField() { Say("the field's charging"); }
void Core::UltaPlaceOnRocket() {}
void Core::UltaReaperStep() {}
void Core::UltaStopSuperReaper() {}
void Core::UltaDeath() { Say("the field, reaper and cannon range off"); }
void Core::UltaRestart() { Say("the cannon range restarted"); }
void Core::UltaBindCannonRange() { Say("the cannon range's shooting"); }
void Core::UltaReaperRadius() { Say("the reaper's radius"); }
void Core::UltaKit(MeteorKind kind) { Say(std::string(Velorin::ToString(kind)) + " charge"); }
void Core::UltaStartSlowMotion() { Say("slow motion"); }
bool Core::UltaNoSyringe() const { return true; }

}  // namespace Velorin

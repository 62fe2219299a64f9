/*
 * Gives a mission's basic answers: zero positions, no acceptable bunch position, and restart and
 * disable calls that change nothing. State is touched by LoadShuffle, which hands the layout to
 * navMesh, and read by GetMaxScore.
 */
#include "game/world/mission.h"

#include <string>

#include "engine/log.h"
#include "game/world/shuffle_loader.h"

namespace Velorin {
Engine::Vector3 Mission::GetStartPosition() { return {}; }
Engine::Vector3 Mission::GetToPosition() const { return {}; }
Engine::Vector3 Mission::GetTutorialStartPosition() const { return {}; }
Engine::Vector3 Mission::GetTutorialToPosition() const { return {}; }
// MeteorRain copies this value in its Restart, so a later change to maxScore does not reach a rain
// until it restarts.
int32_t Mission::GetMaxScore() { return maxScore; }
void Mission::LoadShuffle(int32_t forceShuffle, TutorialSteps step) {
    // Stored before the loader is checked, so shuffleGen changes even when navMesh is unset and
    // only the error line follows.
    shuffleGen = forceShuffle;
    if (navMesh) navMesh->LoadShuffle(forceShuffle, step);
    else Engine::Log::Error("[Mission] No layout loader for layout " + std::to_string(forceShuffle));
}
void Mission::RememberInitState() {}
void Mission::Restart() {}
Engine::Vector3 Mission::GetBunchNewPosition(const PlasmaBunch&, const std::vector<Engine::Handle<PlasmaBunch>>&) {
    return {};
}
bool Mission::PlasmaBunchGoodPosition(Engine::Vector3, const PlasmaBunch&,
                                      const std::vector<Engine::Handle<PlasmaBunch>>&) const {
    return false;
}
void Mission::DisableAsteroids() {}
void Mission::DisablePlasma() {}
void Mission::DisableRotations() {}
void Mission::DisableMeteorRains() {}
void Mission::DisableStars() {}
void Mission::DisableNebulas() {}
void Mission::Awake() {}
}  // namespace Velorin

// The in-game screen's edge arrows: one per announced object the rocket should know of, taken from the
// screen's pool and given back when the object goes.
#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/pool.h"
#include "game/screens/core_ui.h"
#include "game/screens/sonar_arrow.h"
#include "game/world/action_camera.h"
#include "game/world/meteor.h"

namespace Velorin {

namespace {

// The arrow of a rain's object by its kind; comets get none.
const char* ArrowOf(MeteorKind kind) {
    switch (kind) {
        case MeteorKind::Meteor: return "MeteorArrow";
        case MeteorKind::Lightning: return "LightningArrow";
        case MeteorKind::Mine: return "MineArrow";
        case MeteorKind::Comet: return nullptr;
        default: return "MedKitArrow";  // every kit
    }
}

}  // namespace

void CoreUI::Core_MeteorGot(Meteor* meteor) {
    if (!meteor) return;
    if (const char* name = ArrowOf(meteor->Kind())) TakeArrow(name, &meteor->gameObject());
}

void CoreUI::TakeArrow(const char* name, Engine::GameObject* target, std::function<bool()> func) {
    if (!pool || !target) return;
    ReturnArrow(target);
    auto* arrow = pool->Get<SonarArrow>(name);
    if (!arrow) return;
    const Core* c = core.Get();
    const ActionCamera* camera = c ? c->GetActionCamera() : nullptr;
    arrow->Init(camera ? camera->Camera() : nullptr, &target->transform(), c ? c->rocketTask ? c->rocketTask->transform() : nullptr : nullptr,
                std::move(func));
    sonarArrows[target] = arrow;
}

void CoreUI::ReturnArrow(const Engine::GameObject* target) {
    auto it = sonarArrows.find(target);
    if (it == sonarArrows.end()) return;
    if (SonarArrow* arrow = it->second.Get()) arrow->Return();
    sonarArrows.erase(it);
}

}  // namespace Velorin

#include "content/core_scene.h"

#include "content/run_templates.h"
#include "content/stand_in_map.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/world/action_camera.h"
#include "game/world/nav_mesh.h"
#include "game/world/ufo.h"

namespace Content {

void BuildCore(Engine::GameObject& go) {
    Engine::World& world = go.world();
    auto* core = go.AddComponent<Velorin::Core>();
    // The run pool comes first among the children: the controller takes its own pool by that name.
    Engine::GameObject* poolGo = world.CreateObject("Pool", &go.transform());
    BuildRunPool(*poolGo);
    auto* pool = poolGo->GetComponent<Framework::Pool>();

    Engine::GameObject* missionGo = world.CreateObject("Mission", &go.transform());
    BuildStandInMap(*missionGo, *core, *pool);
    Engine::GameObject* rocketGo = world.CreateObject("Rocket", &go.transform());
    BuildRocket(*rocketGo);
    Engine::GameObject* ufoGo = world.CreateObject("Ufo", &go.transform());
    Velorin::Ufo* ufo = BuildUfo(*ufoGo);
    ufo->ufoAgent = core->ufoAgent;
    if (auto* nav = missionGo->GetComponentInChildren<Velorin::NavMesh>(true)) {
        nav->rocket = rocketGo;
        nav->ufo = ufoGo;
    }

    Engine::GameObject* target = world.CreateObject("CameraTarget", &go.transform());
    Engine::GameObject* pivot = world.CreateObject("RocketPivot", &go.transform());
    core->cameraTarget = target;
    core->rocketPivot = pivot;
    Engine::GameObject* cameraGo = world.CreateObject("ActionCamera", &go.transform());
    cameraGo->tag = "MainCamera";
    cameraGo->transform().SetPosition({0, 0, -45});
    cameraGo->AddComponent<Engine::Camera>()->backgroundColor = Engine::Color::FromBytes(6, 8, 20);
    cameraGo->AddComponent<Velorin::ActionCamera>()->target = target;
}

}  // namespace Content

/*
 * Assembles a run under one object and links its parts to the controller. The map comes first
 * because it brings the pool and the rains; the rocket has to exist before the nav mesh can be
 * pointed at it, and the UFO's agent is taken after that. The camera and the autopilot are tied in
 * at the end, when the objects they refer to exist.
 */
#include "content/core_scene.h"

#include "content/mission_map.h"
#include "content/run_templates.h"
#include "content/ulta_templates.h"
#include "engine/navigation/nav_agent.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/run/autopilot.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/world/action_camera.h"
#include "game/world/nav_mesh.h"

namespace Content {

void BuildCore(Engine::GameObject& go) {
    Engine::World& world = go.world();
    auto* core = go.AddComponent<Velorin::Core>();
    // The map first: its world pool is the first pool below the controller, which takes it for the run's.
    Engine::GameObject* map = BuildMissionMap(go);
    // The search includes inactive objects, which it must while the run is still inactive. With no
    // pool the effects are simply not added.
    if (auto* pool = map->GetComponentInChildren<Framework::Pool>(true)) {
        AddRunFamilies(*pool);
        AddUltaFamilies(*pool);
    }
    const auto rains = MissionRains(*map);
    // The slots follow the order in which MissionRains returns the rains. They share one type, so
    // a swapped pair would still compile and start the wrong rain.
    Velorin::MeteorRain* Velorin::Core::*const slots[kMissionRainCount] = {
        &Velorin::Core::lightningRain,   &Velorin::Core::meteorRain,     &Velorin::Core::cometRain,
        &Velorin::Core::bulletKitRain,   &Velorin::Core::shieldKitRain,  &Velorin::Core::shockWaveKitRain,
        &Velorin::Core::forsageKitRain,  &Velorin::Core::slowMotionKitRain, &Velorin::Core::medKitRain};
    for (size_t i = 0; i < kMissionRainCount; ++i) core->*slots[i] = rains[i];

    Engine::GameObject* rocket = world.CreateObject("Rocket", &go.transform());
    BuildRocket(*rocket);
    BuildReaper(*world.CreateObject("Reaper", &rocket->transform()));
    BuildUltaField(*world.CreateObject("UltaField", &go.transform()));
    BuildCannonRange(*world.CreateObject("CannonRange", &go.transform()));
    using Builder = void (*)(Engine::GameObject&);
    // Each pair joins the controller's handle to the builder of its decoration; both objects start
    // inactive.
    for (auto [decoration, build] : {std::pair<Engine::Handle<Engine::GameObject>*, Builder>{&core->shieldRotatorGo, BuildShieldDecoration},
                                     std::pair<Engine::Handle<Engine::GameObject>*, Builder>{&core->cannonRotatorGo, BuildCannonDecoration}}) {
        Engine::GameObject* part = world.CreateObject("Decoration", &go.transform(), false);
        build(*part);
        *decoration = part;
    }
    if (auto* nav = map->GetComponentInChildren<Velorin::NavMesh>(true)) {
        nav->rocket = rocket;
        core->ufoAgent = nav->Agent();
    }
    Engine::GameObject* target = world.CreateObject("CameraTarget", &go.transform());
    Engine::GameObject* pivot = world.CreateObject("RocketPivot", &go.transform());
    core->cameraTarget = target;
    core->rocketPivot = pivot;
    Velorin::ActionCamera* camera = BuildActionCamera(go);
    // The camera follows this separate object, shared with the controller, and not the rocket
    // itself.
    camera->target = target;
    core->actionCamera = camera;
    // Disengaged until a script or the command line switches it on.
    world.CreateObject("Autopilot", &go.transform())->AddComponent<Velorin::Autopilot>()->core = core;
}

}  // namespace Content

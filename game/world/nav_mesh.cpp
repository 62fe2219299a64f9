// The navigation side of NavMesh; the layouts are in nav_mesh_shuffle.cpp.
#include "game/world/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/sprites.h"
#include "game/world/entity.h"

namespace Velorin {

Engine::NavAgent* NavMesh::Agent() const { return ufoAgent.Get(); }

// An assigned director wins over the one looked up in the world. Without either, or without the
// sprites, planets ends up null and the error is only logged; PlanetsSet tries the scene object
// later.
void NavMesh::InjectDependencies() {
    RichNotified::InjectDependencies();
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    planets = d ? d->Get<Framework::Sprites>("Planets") : nullptr;
    if (!planets) Engine::Log::Error("[NavMesh] No \"Planets\" sprites");
}

// Restart and Update both go through here, so whichever runs first creates the object and later
// calls reuse it.
Engine::Transform& NavMesh::RocketTarget() {
    if (!rocketTarget) rocketTarget = world().CreateObject("RocketTarget", &transform());
    return rocketTarget->transform();
}

// Only the body's x and y are taken, which keeps the obstacle in the plane of the agent. A bundle
// lacking its body or obstacle is skipped.
void NavMesh::PlaceObstacle(const Bundle& bundle) {
    Entity* body = bundle.entity.Get();
    Engine::NavObstacle* obstacle = bundle.obstacle.Get();
    if (body && obstacle) obstacle->transform().SetPosition(Engine::Vector3(body->transform().position().xy()));
}

void NavMesh::Restart() {
    // Parked far off the map; an active UFO is brought to its agent by the next Update.
    if (Engine::GameObject* u = ufo.Get()) u->transform().SetPosition({0, 10000, 0});
    Engine::Vector2 at = rocket ? rocket->transform().position().xy() : Engine::Vector2();
    RocketTarget().SetPosition(Engine::Vector3(at));
    // A rocket on the centre has no far side: the UFO then comes from below.
    Engine::Vector2 away = -at.Normalized();
    // With the rocket at (3, 4) and radius 50, away is (-0.6, -0.8) and the agent enters at (-30,
    // -40). A zero direction would put it on the centre instead.
    if (away == Engine::Vector2()) away = {0, -1};
    if (Engine::NavAgent* agent = ufoAgent.Get()) agent->Warp(away * radius);
    SetStaticObstacles();
}

void NavMesh::SetStaticObstacles() {
    for (const Bundle& b : obstacleBundles) {
        if (b.dynamic) continue;
        PlaceObstacle(b);
        Entity* body = b.entity.Get();
        if (Engine::NavObstacle* obstacle = b.obstacle.Get(); obstacle && body)
            obstacle->gameObject().SetName(body->gameObject().name());
    }
}

// Scales the current value, so repeated calls add up: 50 becomes 10, then 2. CreateMesh reads the
// same field, so a surface built afterwards shrinks too.
void NavMesh::SetUfoForVideo() { radius *= 0.2f; }

void NavMesh::Update() {
    Engine::Transform& target = RocketTarget();
    if (rocket) target.SetPosition(Engine::Vector3(rocket->transform().position().xy()));
    Engine::NavAgent* agent = ufoAgent.Get();
    if (Engine::GameObject* u = ufo.Get(); agent && u && u->activeInHierarchy())
        u->transform().SetPosition(Engine::Vector3(agent->transform().position().xy()));
    if (agent) agent->SetDestination(target.position().xy());
    for (const Bundle& b : obstacleBundles)
        if (b.dynamic) PlaceObstacle(b);
}

bool NavMesh::CreateMesh() {
    Engine::Navigation* installed = Engine::Navigation::Of(world());
    if (installed && installed != scriptedMesh_.get()) {
        Engine::Log::Error("[NavMesh] The world has a navigation surface already: ScriptedMesh is not built");
        return false;
    }
    // The earlier surface is released before the new one is constructed, so a failed build does
    // not bring it back.
    scriptedMesh_.reset();
    Engine::NavSurface s = surface;
    s.center = {};
    s.size = 2 * radius;
    // Tiles at least as wide as the widest obstacle grown by the agent, so none is cut.
    float widest = 0;
    for (const Bundle& b : obstacleBundles)
        if (const Engine::NavObstacle* o = b.obstacle.Get()) widest = std::max(widest, 2 * (o->radius() + s.maxAgentRadius));
    // An obstacle of radius 3 with an agent radius of 0.5 is 7 wide; at cell size 0.5 that takes
    // 14 cells, plus one, so 15. A larger configured tileCells stays, and a cell size of zero
    // skips the division.
    if (s.cellSize > 0) s.tileCells = std::max(s.tileCells, static_cast<int>(std::ceil(widest / s.cellSize)) + 1);
    scriptedMesh_ = std::make_unique<Engine::Navigation>(world(), s);
    if (!scriptedMesh_->IsBuilt()) return false;
    Engine::Log::Info(Engine::Format("[NavMesh] ScriptedMesh: a square of side {0} around the origin", s.size));
    return true;
}

void NavMesh::OnDestroy() { scriptedMesh_.reset(); }

}  // namespace Velorin

#include "game/world/mission.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/world/area.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/mission_rain.h"
#include "game/world/particle.h"
#include "game/world/particle_belt.h"
#include "game/world/plasma_bunch.h"
#include "game/world/shuffle_loader.h"
#include "game/world/space.h"

namespace Velorin {
namespace {

float PlaneDistance(Engine::Vector3 a, Engine::Vector3 b) {
    return Engine::Vector2::Distance(a.xy(), b.xy());
}

float BunchRadius(const PlasmaBunch& bunch) {
    const Engine::CircleCollider* circle = bunch.CircleCollider();
    return circle ? circle->radius() : bunch.Radius();
}

template <class T>
void FlipActive(const std::vector<T*>& components) {
    for (T* c : components) c->gameObject().SetActive(!c->gameObject().activeSelf());
}

Engine::Component* AsComponent(MissionRain* rain) {
    return dynamic_cast<Engine::Component*>(rain);
}

}  // namespace

void Mission::Awake() {
    area_ = gameObject().GetComponentInChildren<Area>(true);
    space_ = gameObject().GetComponentInChildren<Space>(true);
    entities_ = gameObject().GetComponentsInChildren<Entity>(true);
    meteorRains_ = gameObject().GetComponentsInChildren<MissionRain>(true);
    if (!navMesh) navMesh = gameObject().GetComponentInChildren<ShuffleLoader>(true);
    if (!freeZones) freeZones = gameObject().GetComponentInChildren<FreeZones>(true);
}

Engine::Vector3 Mission::GetStartPosition() {
    if (FreeZones* zones = freeZones.Get()) return zones->GetRandomPoint();
    Engine::Log::Error("[Mission] No start zones");
    return {};
}

namespace {
Engine::Vector3 PositionOf(const Engine::Handle<Engine::GameObject>& go, const char* what) {
    if (const Engine::GameObject* g = go.Get()) return g->transform().position();
    Engine::Log::Error(std::string("[Mission] No ") + what);
    return {};
}
}  // namespace

Engine::Vector3 Mission::GetToPosition() const {
    return PositionOf(to, "target point");
}
Engine::Vector3 Mission::GetTutorialStartPosition() const {
    return PositionOf(tutorialStartGo, "tutorial start");
}
Engine::Vector3 Mission::GetTutorialToPosition() const {
    return PositionOf(tutorialToGo, "tutorial target");
}

int32_t Mission::GetMaxScore() {
    int32_t sum = 0;
    for (const Entity* e : entities_)
        for (const PlasmaBelt* belt : e->PlasmaBelts) sum += belt->Count();
    maxScore = sum;
    return maxScore;
}

void Mission::LoadShuffle(int32_t forceShuffle, TutorialSteps step) {
    shuffleGen = forceShuffle;
    if (navMesh)
        navMesh->LoadShuffle(forceShuffle, step);
    else
        Engine::Log::Error("[Mission] No layout loader for layout " + std::to_string(forceShuffle));
}

void Mission::RememberInitState() {
    for (Entity* e : entities_) e->RememberInitState();
}

void Mission::Restart() {
    for (Entity* e : entities_)
        if (e->gameObject().activeInHierarchy()) e->Restart();
    for (MissionRain* rain : meteorRains_)
        if (Engine::Component* c = AsComponent(rain); c && c->gameObject().activeInHierarchy())
            rain->Restart();
}

// How far the bunch is inside the circle (>= 0 fits) and how far it stays clear of the nearest disc or
// other bunch (> 0 is clear). Differences keep the comparisons exact: a - b < 0 exactly when a < b.
Mission::Clearance Mission::ClearanceAt(Engine::Vector3 position, const PlasmaBunch& plasmaBunch,
                                        const std::vector<Engine::Handle<PlasmaBunch>>& plasmaBunches) const {
    Clearance c;
    const Engine::CircleCollider* areaCircle = bunchesAreaCollider.Get();
    float r = BunchRadius(plasmaBunch);
    c.inside = areaCircle
                   ? (areaCircle->radius() - r) - PlaneDistance(areaCircle->transform().position(), position)
                   : -Engine::kInfinity;
    // Discs only, active or not: a bunch may lie over a proximity ring.
    for (const Entity* e : entities_)
        c.apart =
            std::min(c.apart, PlaneDistance(e->transform().position(), position) - (r + e->BodyRadius()));
    for (const Engine::Handle<PlasmaBunch>& handle : plasmaBunches) {
        const PlasmaBunch* b = handle.Get();
        if (!b || b == &plasmaBunch) continue;
        c.apart =
            std::min(c.apart, PlaneDistance(b->transform().position(), position) - (r + BunchRadius(*b)));
    }
    return c;
}

bool Mission::PlasmaBunchGoodPosition(Engine::Vector3 position, const PlasmaBunch& plasmaBunch,
                                      const std::vector<Engine::Handle<PlasmaBunch>>& plasmaBunches) const {
    Clearance c = ClearanceAt(position, plasmaBunch, plasmaBunches);
    return c.inside >= 0 && c.apart > 0;
}

Engine::Vector3 Mission::GetBunchNewPosition(const PlasmaBunch& plasmaBunch,
                                             const std::vector<Engine::Handle<PlasmaBunch>>& plasmaBunches) {
    const Engine::CircleCollider* areaCircle = bunchesAreaCollider.Get();
    if (!areaCircle) {
        Engine::Log::Error("[Mission] No circle for new plasma bunches");
        return {};
    }
    Engine::Random& random = world().random();
    float R = areaCircle->radius();
    Engine::Vector3 best;
    float bestWorst = -Engine::kInfinity;
    for (int draw = 0; draw < kMaxBunchPositionDraws; ++draw) {
        Engine::Vector2 u = random.InsideUnitCircle();
        Engine::Vector3 p(u.x * R, u.y * R, 0);
        Clearance c = ClearanceAt(p, plasmaBunch, plasmaBunches);
        if (c.inside >= 0 && c.apart > 0) return p;
        if (float worst = std::min(c.inside, c.apart); worst > bestWorst) {
            bestWorst = worst;
            best = p;
        }
    }
    // A crowded map: rather than nowhere, where it overlaps least.
    Engine::Log::Error("[Mission] No room for a new plasma bunch after " +
                       std::to_string(kMaxBunchPositionDraws) + " draws; it goes where it overlaps least");
    return best;
}

void Mission::DisableAsteroids() {
    FlipActive(gameObject().GetComponentsInChildren<AsteroidParticle>(true));
}
void Mission::DisablePlasma() {
    FlipActive(gameObject().GetComponentsInChildren<PlasmaParticle>(true));
}

void Mission::DisableRotations() {
    for (ParticleBelt* belt : gameObject().GetComponentsInChildren<ParticleBelt>(true))
        belt->SetRotate(!belt->Rotate());
}

void Mission::DisableMeteorRains() {
    for (MissionRain* rain : meteorRains_)
        if (Engine::Component* c = AsComponent(rain))
            c->gameObject().SetActive(!c->gameObject().activeSelf());
}

void Mission::DisableStars() {
    if (space_)
        space_->ToggleStars();
    else
        Engine::Log::Error("[Mission] No space background");
}

void Mission::DisableNebulas() {
    if (space_)
        space_->ToggleNebulas();
    else
        Engine::Log::Error("[Mission] No space background");
}

}  // namespace Velorin

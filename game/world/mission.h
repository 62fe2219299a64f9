#pragma once
// The root of a mission map: its bodies, meteor rains, play area, start zones, target point and layout
// loader. It answers the run's questions about the map (start, facing, plasma total, room for a new
// bunch) and carries the testers' toggles.
#include <cstdint>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "game/rich_notified.h"
#include "game/world/tutorial_steps.h"

namespace Engine {
class CircleCollider;
class GameObject;
}  // namespace Engine

namespace Velorin {

class Area;
class Entity;
class FreeZones;
class MissionRain;
class PlasmaBunch;
class ShuffleLoader;
class Space;

class Mission : public RichNotified {
public:
    // --- scene ---
    Engine::Handle<Engine::GameObject> to;  // the point the rocket faces at the start
    Engine::Handle<FreeZones> freeZones;
    ShuffleLoader* navMesh = nullptr;  // among the descendants; found at creation when not set
    Engine::Handle<Engine::GameObject> tutorialStartGo, tutorialToGo;
    Engine::Handle<Engine::CircleCollider> bunchesAreaCollider;  // new bunches appear inside, centred at the origin
    int32_t maxScore = 0;
    int32_t shuffleGen = -1;  // the layout laid out; -1 until the first load

    // Found among the descendants at creation (inactive ones included).
    Area* GetArea() const { return area_; }
    Space* GetSpace() const { return space_; }
    const std::vector<Entity*>& Entities() const { return entities_; }
    const std::vector<MissionRain*>& MeteorRains() const { return meteorRains_; }
    ShuffleLoader* GetNavMesh() const { return navMesh; }
    int32_t ShuffleGen() const { return shuffleGen; }

    Engine::Vector3 GetStartPosition();
    Engine::Vector3 GetToPosition() const;
    Engine::Vector3 GetTutorialStartPosition() const;
    Engine::Vector3 GetTutorialToPosition() const;

    // The configured plasma of every body's plasma belts (collected or not); stored in maxScore.
    int32_t GetMaxScore();
    // Records gen, then has the loader lay it out.
    void LoadShuffle(int32_t forceShuffle, TutorialSteps step);
    void RememberInitState();
    // Restarts the active bodies, then the active rains.
    void Restart();

    // A free place for a new bunch inside the bunch circle, clear of discs and other bunches.
    Engine::Vector3 GetBunchNewPosition(const PlasmaBunch& plasmaBunch,
                                        const std::vector<Engine::Handle<PlasmaBunch>>& plasmaBunches);
    bool PlasmaBunchGoodPosition(Engine::Vector3 position, const PlasmaBunch& plasmaBunch,
                                 const std::vector<Engine::Handle<PlasmaBunch>>& plasmaBunches) const;
    // Draws tried before GetBunchNewPosition gives up on finding room.
    static constexpr int kMaxBunchPositionDraws = 1000;

    // --- testers' toggles: each flips the current state ---
    void DisableAsteroids();
    void DisablePlasma();
    void DisableRotations();
    void DisableMeteorRains();
    void DisableStars();
    void DisableNebulas();

protected:
    void Awake() override;

private:
    struct Clearance {
        float inside = 0;                   // >= 0: wholly inside the bunch circle
        float apart = Engine::kInfinity;    // > 0: clear of every disc and other bunch
    };
    Clearance ClearanceAt(Engine::Vector3 position, const PlasmaBunch& plasmaBunch,
                          const std::vector<Engine::Handle<PlasmaBunch>>& plasmaBunches) const;

    Area* area_ = nullptr;
    Space* space_ = nullptr;
    std::vector<Entity*> entities_;
    std::vector<MissionRain*> meteorRains_;
};

}  // namespace Velorin

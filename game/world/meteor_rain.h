#pragma once
// A rain of meteors (or comets, lightning, mines, kits) around the rocket: while it plays it keeps a number
// of its objects alive, from countMin at its start score to countMax when the map's plasma is all
// collected, taken from the pool on its own object in batches after a drawn delay (the first batch after
// it starts playing comes at once unless forceDelay). Objects spawn at `range` from the rocket: from behind
// it, or from the sides when extrudedAngle is set. Speeds and turning rates grow with the score too.
//
// Init (parses the record) → Restart (nothing alive or pending, not playing) → Play(true/false) each
// frame by the run. Each frame while the run has a rocket: top the alive and pending objects up to the
// kept count. Spawns wait as frame routines on game time.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/data/rain_data.h"
#include "game/world/mission_rain.h"

namespace Engine {
class GameObject;
}

namespace Framework {
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class Core;
class Meteor;
class Mission;

class MeteorRain : public Engine::Component, public MissionRain {
public:
    Engine::Event<Meteor*> Got;                      // an object has been spawned
    Engine::Event<Framework::Poolable*> Returned;    // one of its objects has gone back to the pool

    // --- scene ---
    Engine::Handle<Mission> mission;  // among the parents, found at creation when not set
    Engine::Handle<Core> core;        // among the parents, found at creation when not set
    Engine::Handle<Framework::Pool> pool;  // the effects pool, handed to the objects
    Engine::Handle<Engine::GameObject> target;  // informative
    Engine::Vector2 size{1, 1};       // (min, max) of the objects' drawn sizes
    std::string getEffectName;        // the effect that accompanies each object; empty: none
    std::vector<std::string> meteorsNames;  // families of the rain's pool; empty: "Meteor"

    // --- configuration, from Init ---
    Data::RainData rainData;
    float delayMin = 0, delayMax = 0;
    int32_t countMin = 0, countMax = 0;
    float velocityMin0 = 0, velocityMax0 = 0, velocityMin1 = 0, velocityMax1 = 0;
    int32_t angleMin0 = 0, angleMax0 = 0, angleMin1 = 0, angleMax1 = 0;

    // --- state ---
    float dumpCoef = 1;   // multiplies the kept count; 1 after every restart
    int32_t maxScore = 0; // the map's plasma, taken at restart
    Framework::Pool* meteorPool = nullptr;  // on its own object, found at creation when not set
    std::vector<Engine::Handle<Meteor>> meteors;  // alive, in spawn order
    int32_t plannedCount = 0;  // spawns waiting for their delay
    bool firstTimeAfterEnabling = true;
    bool play = false;
    std::map<std::string, std::function<bool()>, std::less<>> funcs;  // per-name enabling predicates
    std::vector<std::string> names;  // scratch: the names allowed for one spawn

    // Stores the record and parses its number lists. A list that does not hold its numbers is an error
    // line, and the rain then keeps no objects until a good record comes.
    void Init(const Data::RainData& meteorRainData);
    bool Configured() const { return configured_; }
    void Restart() override;
    // Starting lets the next batch come at once; stopping ends every alive object at its next frame and
    // drops the pending spawns.
    void Play(bool on);
    bool IsPlaying() const { return play; }
    // The name may be drawn while the predicate holds.
    void SetFunc(std::string_view name, std::function<bool()> enabled);
    void SetDumpCoef(float coef) { dumpCoef = coef; }

    // 0 below the start score; else from min at the start score to max at maxScore (and beyond).
    float Evaluate(float min, float max) const;
    // The number of objects to keep alive now: Evaluate of the counts rounded (halves to even), times
    // dumpCoef, truncated.
    int32_t KeptCount() const;
    // Starts count spawns: at once (spaced by delayBetween) for the first batch after starting, unless
    // forceDelay; after a drawn delay otherwise.
    void Generate(int32_t count);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Routine Spawn_Routine(float delay);
    void Spawn();
    const std::string& ChooseName();
    Engine::Vector2 SpawnOffset(Engine::Vector2 rocketVelocity);
    void Forget(Framework::Poolable* meteor);
    void StopSpawns();
    std::string Tag() const;

    bool configured_ = false;
};

}  // namespace Velorin

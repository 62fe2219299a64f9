#pragma once
// The mission's cast of bodies seen two ways: as map layouts (a layout file lays the cast out, and the
// design tool saves the cast's current layout to one), and as the obstacles the UFO's agent walks around
// on a square navigation surface while it chases the rocket.
//
// Each frame while its object is active (the navigation runs from the UFO's first appearance to the end of
// the run): the rocket target follows the rocket, the UFO stands where its agent is (while the UFO is
// active), the agent heads for the rocket target, and the obstacles of moving bodies follow their bodies.
// Layouts are loaded and saved whether the object is active or not.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/navigation/navigation.h"
#include "game/rich_notified.h"
#include "game/world/shuffle_loader.h"
#include "game/world/tutorial_steps.h"

namespace Engine {
class GameObject;
class NavAgent;
class NavObstacle;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace Engine
namespace Framework {
class Sprites;
}

namespace Velorin {

class Entity;
class FreeZones;
struct Shuffle;

class NavMesh : public RichNotified, public ShuffleLoader {
public:
    // One body of the cast and the obstacle that stands for it.
    struct Bundle {
        bool dynamic = false;  // the body moves: its obstacle follows it every frame
        Engine::Handle<Entity> entity;
        Engine::Handle<Engine::NavObstacle> obstacle;
    };
    // A layout and the text it is read from.
    struct ShuffleConfig {
        int32_t gen = 0;                           // the layout's number
        TutorialSteps step = TutorialSteps::None;  // the tutorial step it serves; None for ordinary play
        std::string textAsset;                     // text asset path, as "Shuffles/Shuffle_0.json"
    };

    // --- layouts ---
    Engine::Handle<FreeZones> freeZones;  // a layout moves its first and second zone
    std::vector<Bundle> obstacleBundles;  // the cast, in the order of a layout file
    std::vector<Engine::Handle<Engine::SpriteRenderer>> spaceRenderers;  // background layers, in file order
    std::vector<std::shared_ptr<Engine::Sprite>> nebulas;  // nebula pictures, indexed from 0
    std::vector<ShuffleConfig> shufflesConfigs;
    std::vector<ShuffleConfig> tutorialShufflesConfigs;
    std::vector<std::shared_ptr<Engine::Sprite>> planetsRandom;  // drawn for ordinary planets
    Engine::Handle<Framework::Sprites> planets;  // "Planets", from the director at injection
    // The folder SaveShuffle writes Shuffles/ into; empty: the world's asset root, where the text assets
    // of the layouts are read from.
    std::filesystem::path dataPath;

    // --- navigation ---
    Engine::Handle<Engine::GameObject> rocket;
    Engine::Handle<Engine::GameObject> ufo;
    Engine::Handle<Engine::GameObject> rocketTarget;  // a child made on first use when not set
    Engine::Handle<Engine::NavAgent> ufoAgent;
    float radius = 50;  // half the side of the square surface; how far from the centre the UFO enters
    // Cell size, agent radius, tile cells and obstacle room of the surface CreateMesh builds (its centre
    // and size come from radius).
    Engine::NavSurface surface;

    Engine::NavAgent* Agent() const;

    // The base's references, then the director's "Planets" sprites.
    void InjectDependencies() override;

    // Lays layout gen (gen < 100: of shufflesConfigs, modulo their count) or the layout of a tutorial
    // step (gen >= 100) out on the scene. A layout that cannot be read, or that names a picture or nebula
    // the scene lacks, is logged and the scene keeps its layout; an empty text keeps it silently.
    void LoadShuffle(int32_t gen, TutorialSteps step) override;
    int32_t GetShuffleConfigsCount() const override { return static_cast<int32_t>(shufflesConfigs.size()); }
    // The design tool: writes the cast's current layout to ShufflePath, replacing an earlier file. False
    // (logged, nothing written) when the scene cannot be saved as a layout that loads.
    bool SaveShuffle(int32_t gen, TutorialSteps step);
    // "{dataPath}/Shuffles/Shuffle_{gen}.json", or Shuffle_{step name}.json for a tutorial step.
    std::filesystem::path ShufflePath(int32_t gen, TutorialSteps step) const;

    // Before an appearance: the UFO out of sight, the agent on the far side of the centre from the rocket
    // at distance radius, the static obstacles on their bodies.
    void Restart();
    // Every obstacle of a body that does not move onto its body, named after it.
    void SetStaticObstacles();
    // The UFO enters five times closer to the centre (video mode).
    void SetUfoForVideo();
    // Builds the square navigation surface of half-side radius around the origin and installs it on the
    // world (replacing one this NavMesh built before; refused while another is installed). Agents and
    // obstacles already enabled join it. False when it could not be built (logged).
    bool CreateMesh();
    // The surface CreateMesh built, or null.
    Engine::Navigation* ScriptedMesh() const { return scriptedMesh_.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    const ShuffleConfig* FindConfig(int32_t gen, TutorialSteps step) const;
    Framework::Sprites* PlanetsSet();
    Entity* FindBody(const std::string& name) const;
    // Whether the layout fits the scene: every picture named for a body that takes it by name exists, every
    // nebula index of a layer the scene has is in range. Logs the first misfit.
    bool Fits(const Shuffle& shuffle, const std::string& source);
    void Apply(const Shuffle& shuffle);
    bool BuildShuffle(Shuffle& out);
    Engine::Transform& RocketTarget();
    static void PlaceObstacle(const Bundle& bundle);

    std::unique_ptr<Engine::Navigation> scriptedMesh_;
};

}  // namespace Velorin

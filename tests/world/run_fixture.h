#pragma once
// A run in miniature for the rain, meteor and camera tests: a Core with a rocket and its task, a mission
// under it holding one rain with a pool of meteors, the action camera looking at the origin from
// nearestZ, an effects pool ("Boom": a burst, "Glow": a kit effect), the real physics and a frame of 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "framework/pool.h"
#include "game/run/core.h"
#include "game/world/action_camera.h"
#include "game/world/entity.h"
#include "game/world/meteor.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/particle_belt.h"

namespace WorldTest {

constexpr double kFrame = 1.0 / 60;

// The balance record of a rain that starts at score 0 and whose objects stand still.
Velorin::Data::RainData StillRain();

class RunFixture : public ::testing::Test {
protected:
    RunFixture();
    // The scene goes before the tests' own members: its last returns still reach their handlers.
    void TearDown() override;

    void Frames(int n = 1) { world.Step(kFrame, n); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // The rain under the mission, its pool holding `count` meteors (more on demand) shaped by `tweak`.
    Velorin::MeteorRain* MakeRain(const Velorin::Data::RainData& data, int count = 4,
                                  std::function<void(Velorin::Meteor&)> tweak = {},
                                  std::vector<std::string> families = {"Meteor"});
    // A meteor taken from a pool of its own, placed and initialised as a rain would.
    Velorin::Meteor* SpawnMeteor(Engine::Vector3 at, Engine::Vector2 velocityFork, Engine::Vector2 angleSpeedFork,
                                 float lifeTime = 0, std::function<void(Velorin::Meteor&)> tweak = {},
                                 std::string getEffectName = "");
    // An object with a circle trigger on the layer.
    Engine::GameObject* Obstacle(const std::string& name, Engine::Vector2 at, float radius, Engine::PhysicsLayer layer);

    // Effects taken from the effects pool so far, by family name.
    std::vector<std::string> shownEffects;
    int BusyEffects(const std::string& family) const;

    Engine::World world;
    Engine::Physics physics{world};
    Engine::LogCapture log;
    Engine::Template meteorTemplate;
    std::function<void(Velorin::Meteor&)> meteorTweak;  // applied by the template while it builds
    Engine::Template boomTemplate, glowTemplate;

    Velorin::Core* core = nullptr;
    Velorin::Mission* mission = nullptr;
    Velorin::PlasmaBelt* mapPlasma = nullptr;  // the map's plasma: its count is the map's full score
    Velorin::ActionCamera* camera = nullptr;
    Framework::Pool* effects = nullptr;
    Framework::Pool* loosePool = nullptr;  // meteors spawned without a rain
    Engine::GameObject* rocket = nullptr;
    std::shared_ptr<Velorin::Core::RocketTask> task;
};

}  // namespace WorldTest

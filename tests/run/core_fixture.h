#pragma once
// A run in a small scene: a player with its services, a director that knows the "Balance", "Player" and
// "Messages", and a Core with its run pool, a map (a start point, a target point, a planet with a ring
// and a belt of plasma, the play area, the circle for new bunches), a rocket with two skins and two
// trails, the action camera and the objects that follow the rocket. Start() brings the scene up as the
// director does and lets the run begin: the rocket starts at (0, -10) facing the target point (10, 0);
// the planet stands at (-12, 0). Frames are 1/60 s, as are the physics steps.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "framework/director.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/run/skin.h"
#include "game/run/trail.h"
#include "game/world/area.h"
#include "game/world/entity.h"
#include "game/world/mission.h"
#include "game/world/particle.h"
#include "game/world/particle_belt.h"
#include "game/world/ufo.h"
#include "tests/game/player_fixture.h"

namespace RunTest {

constexpr double kFrame = 1.0 / 60;

// The balance of the tests: round numbers that the tests reason with.
Velorin::Data::BalanceData TestTree();

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture();
    ~CoreFixture() override;

    // Injection, activation and the enabling in stage, in the director's order; then the frames until
    // the flight step runs (the run's task exists).
    void Start();
    void Frames(int n = 1) { world.Step(kFrame, n); }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // The tree in force; change it before Start.
    Velorin::Data::BalanceData& Tree() { return *tree; }
    Velorin::Core::RocketTask& Task() { return *core->GetRocketTask(); }
    Engine::Vector3 RocketAt() const { return rocket->transform().position(); }
    // Busy instances of a family of the run pool.
    int Busy(const std::string& family) const;
    // An effect family of the run pool that lives `life` seconds and raises its events.
    void AddEffect(const std::string& name, float life, std::vector<Framework::Effect::Event> events = {});
    // Moves the rocket (and lets the physics see it).
    void PlaceRocket(Engine::Vector2 at);
    // Before Start: the navigation square, a NavMesh under the map, the UFO (50 health) with its agent, and
    // the run pool's "SyringeBunch" and "UfoBullet"; the UFO comes at a score of 5.
    void AddUfo();

    Testing::PlayerWorld pw;
    Engine::World& world = pw.world;
    Engine::Physics physics{pw.world};
    std::unique_ptr<Engine::Navigation> navigation;
    Engine::LogCapture log;
    std::shared_ptr<Velorin::Data::BalanceData> tree;
    Velorin::Player* player = nullptr;
    Framework::Director* director = nullptr;
    Framework::Pool* messages = nullptr;

    Velorin::Core* core = nullptr;
    Framework::Pool* pool = nullptr;
    Velorin::Mission* mission = nullptr;
    Velorin::Area* area = nullptr;
    Velorin::Entity* planet = nullptr;
    Velorin::PlasmaBelt* plasma = nullptr;
    Velorin::Rocket* rocket = nullptr;
    Engine::GameObject* pivot = nullptr;
    Engine::GameObject* cameraTarget = nullptr;
    Velorin::Ufo* ufo = nullptr;
    Engine::NavAgent* ufoAgent = nullptr;

    std::deque<Engine::Template> templates;  // stable: the pools keep pointers to them
    std::vector<std::string> taken;          // families taken from the run pool, in order

private:
    Engine::Template& Keep(Engine::Template t);
    void BuildMap(Engine::Transform& parent);
    void BuildRocket(Engine::Transform& parent);
};

}  // namespace RunTest

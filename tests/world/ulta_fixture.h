#pragma once
// A run with its ulta parts on the real physics, a frame of 1/60 s: the run controller with its pool of
// ulta effects, the ulta field, the cannon range (off) with its aim marks, a rocket at the origin with a
// skin, three guns and the reaper with its pull effects, the "Messages" pool, the in-game message pool
// and column, and a director (for slow motion). The task is alive; the balance is small and round.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/meteor_kind.h"

namespace Velorin {
class CannonRange;
class Meteor;
class OrderedMessagesAdvanced;
class Reaper;
class RocketUlta;
}  // namespace Velorin

namespace UltaTest {

constexpr double kFrame = 1.0 / 60;

class UltaFixture : public ::testing::Test {
protected:
    UltaFixture();
    // The scene goes before the fixture's members: its last returns still reach their handlers.
    void TearDown() override { world.DestroyAll(); }

    void Frames(int n = 1) { world.Step(kFrame, n); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Frames with the flight step's calls into the ultas (slow motion; the reaper's drain, super reaper).
    void StepFlight(double seconds);

    // An object with a circle trigger on the layer, at a place.
    Engine::GameObject* Thing(const std::string& name, Engine::Vector2 at, Engine::PhysicsLayer layer,
                              float radius = 0.3f);
    // A rain's object of that kind standing still (on the kind's layer).
    Velorin::Meteor* MakeMeteor(Velorin::MeteorKind kind, Engine::Vector2 at);
    // Moves the object into the ulta field beside the rocket (clear of its skin and shield) and out again.
    void Pass(Engine::GameObject* go);
    // Fills the charge and starts the ability.
    void FireShield();
    void FireCannon();

    // How many times a family was taken from any of the pools, and how many of it are out now.
    int Got(const std::string& family) const;
    int Out(Framework::Pool* pool, const std::string& family) const;

    Engine::World world;
    Engine::Physics physics{world};
    Engine::LogCapture log;
    std::shared_ptr<Velorin::Data::BalanceData> balance;
    Velorin::Data::UltaSpeedData& ulta;   // in balance
    Velorin::Data::RocketData& rocketData;  // in balance

    Velorin::Core* core = nullptr;
    Framework::Pool* pool = nullptr;      // the run's
    Framework::Pool* uiPool = nullptr;    // the in-game UI's
    Framework::Pool* messages = nullptr;  // the "Messages" pool
    Framework::Director* director = nullptr;
    Velorin::OrderedMessagesAdvanced* oma = nullptr;
    Velorin::RocketUlta* field = nullptr;
    Velorin::CannonRange* range = nullptr;
    Velorin::Reaper* reaper = nullptr;
    Engine::GameObject* rocket = nullptr;
    Engine::GameObject* skin = nullptr;
    Engine::GameObject* gun = nullptr;
    Engine::GameObject* gunLeft = nullptr;
    Engine::GameObject* gunRight = nullptr;
    Engine::GameObject* shieldRotator = nullptr;
    Engine::GameObject* cannonRotator = nullptr;
    std::shared_ptr<Velorin::Core::RocketTask> task;
    std::map<std::string, int> got;

private:
    std::map<std::string, Engine::Template> templates_;
    const Engine::Template* Keep(Engine::Template t);
};

}  // namespace UltaTest

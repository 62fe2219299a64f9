/*
 * Builds a small hierarchy and checks how Core finds its parts, answers queries while there is no
 * run, announces state changes and reports the Director's pause. The fixture prepares the
 * hierarchy while its root is inactive and activates it last. Tests then call Core directly, and
 * step the world where an effect only shows up after a frame.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/run/core.h"
#include "game/world/area.h"
#include "game/world/mission.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;

namespace {

class CoreTest : public WorldFixture {
protected:
    CoreTest() {
        Engine::GameObject* go = world.CreateObject("Core", nullptr, false);
        pool = world.CreateObject("Pool", &go->transform())->AddComponent<Framework::Pool>();
        Engine::GameObject* map = world.CreateObject("Mission", &go->transform());
        Engine::GameObject* areaGo = world.CreateObject("Area", &map->transform());
        areaGo->AddComponent<Engine::CapsuleCollider>(10.0f, 40.0f);
        area = areaGo->AddComponent<Area>();
        mission = map->AddComponent<Mission>();
        // Core is added after the pool, mission and area, and activated only then, so its creation
        // finds them all below it.
        core = go->AddComponent<Core>();
        go->SetActive(true);
    }
    Framework::Pool* pool;
    Area* area;
    Mission* mission;
    Core* core;
};

TEST_F(CoreTest, FindsItsPartsAndHasNoRunYet) {
    EXPECT_EQ(core->GetPool(), pool);
    EXPECT_EQ(core->GetMission(), mission);
    EXPECT_EQ(core->GetArea(), area);
    EXPECT_EQ(core->GetActionCamera(), nullptr);
    EXPECT_EQ(core->GetState(), Core::State::Undefined);
    EXPECT_EQ(core->GetRocketTask(), nullptr);
    EXPECT_EQ(core->GetRocketVelocity(), Engine::Vector3());
    EXPECT_FALSE(core->IsDirectorPaused());

    Engine::GameObject* rocket = world.CreateObject("Rocket", &core->transform());
    // No run is started here, so the task is planted straight in the field. Without a task the
    // same getter returned zero.
    core->rocketTask = std::make_shared<Core::RocketTask>();
    core->rocketTask->rocket = rocket;
    core->rocketTask->velocity = {3, 4, 0};
    EXPECT_EQ(core->GetRocketVelocity(), Engine::Vector3(3, 4, 0));
    EXPECT_EQ(core->GetRocketTask()->transform(), &rocket->transform());
    world.Destroy(rocket);
    // The task outlives its rocket. Once the destruction has gone through, its transform must read
    // as null.
    Frames();
    EXPECT_EQ(core->GetRocketTask()->transform(), nullptr);
}

TEST_F(CoreTest, AStateChangeIsLoggedAnnouncedAndMakesTheAreaCheckAgain) {
    Frames();
    // Without a valid area beforehand, the check inside the handler would prove nothing.
    ASSERT_TRUE(area->IsValid());
    std::vector<Core::State> heard;
    core->StateChanged.Subscribe([&](Core::State s) {
        // This pins the order: the area is invalidated before subscribers hear of the new state.
        EXPECT_FALSE(area->IsValid());
        heard.push_back(s);
    });
    Engine::LogCapture log;
    core->SetState(Core::State::Go);
    EXPECT_EQ(core->GetState(), Core::State::Go);
    EXPECT_EQ(heard, std::vector<Core::State>{Core::State::Go});
    EXPECT_TRUE(log.Contains("Core.State: Go"));
    Frames();
    EXPECT_TRUE(area->IsValid());
}

TEST_F(CoreTest, ThePauseIsTheDirectors) {
    auto* director = world.CreateObject("Director")->AddComponent<Framework::Director>();
    core->Init(director);
    EXPECT_FALSE(core->IsDirectorPaused());
    director->Stop();
    EXPECT_TRUE(core->IsDirectorPaused());
    director->Play();
    EXPECT_FALSE(core->IsDirectorPaused());
}

}  // namespace

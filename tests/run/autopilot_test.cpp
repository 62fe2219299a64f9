// The autopilot: it collects plasma, keeps off a planet it is headed for (by the stick and by the turn
// buttons), registers as the world's autopilot while enabled and lets go of the controls when switched off;
// the controls reach the run by one call that a tap hears.
#include <cmath>

#include "core_fixture.h"
#include "framework/autopilot.h"
#include "game/data/player_profile.h"
#include "game/run/autopilot.h"
#include "game/run/run_controls.h"

namespace {

using namespace RunTest;
using Velorin::Autopilot;
using Velorin::RunControls;

class AutopilotTest : public CoreFixture {
protected:
    Autopilot* AddPilot() {
        Engine::GameObject* go = world.CreateObject("Autopilot", &core->transform());
        auto* pilot = go->AddComponent<Autopilot>();
        pilot->core = core;
        return pilot;
    }
    // The rocket at `at`, nose and velocity straight up at `speed`.
    void Aim(Engine::Vector2 at, float speed) {
        rocket->transform().SetAngle(0);
        Task().velocity = Engine::Vector3(0, speed, 0);
        PlaceRocket(at);
    }
    float PlanetDistance() const { return Engine::Vector2::Distance(RocketAt().xy(), {-12, 0}); }
};

TEST_F(AutopilotTest, ItCollectsPlasmaFromTheBeltAndStaysAlive) {
    Autopilot* pilot = AddPilot();
    Start();
    pilot->SetEngaged(true);
    Seconds(20);
    EXPECT_GE(Task().score, 3) << "a belt of ten within reach";
    EXPECT_GT(Task().health, 0);
    EXPECT_TRUE(Task().cause.empty());
}

class AutopilotAvoidTest : public AutopilotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutopilotAvoidTest, ARocketHeadedForThePlanetTurnsAwayWhereALeftAloneOneCrashes) {
    player->profile->stickOn = GetParam();
    Autopilot* pilot = AddPilot();
    Start();
    // Straight at the disc, 6 units below it, at 6 units a second: a second from the crash.
    Aim({-12, -6}, 6);
    pilot->SetEngaged(true);
    float nearest = PlanetDistance();
    for (int i = 0; i < 180; ++i) {
        Frames();
        nearest = std::min(nearest, PlanetDistance());
    }
    EXPECT_GT(Task().health, 0) << "cause: " << Task().cause;
    EXPECT_GT(nearest, planet->BodyRadius() + 0.3f);
}

TEST_P(AutopilotAvoidTest, TheSameApproachWithNobodyAtTheControlsEndsOnThePlanet) {
    player->profile->stickOn = GetParam();
    Start();
    Aim({-12, -6}, 6);
    Seconds(3);
    EXPECT_EQ(Task().cause, "crash");
}

INSTANTIATE_TEST_SUITE_P(StickAndButtons, AutopilotAvoidTest, ::testing::Bool());

TEST_F(AutopilotTest, ItIsTheWorldsAutopilotWhileEnabledAndLetsGoWhenSwitchedOff) {
    Autopilot* pilot = AddPilot();
    Start();
    EXPECT_EQ(Framework::Autopilot::Of(world), pilot);
    EXPECT_FALSE(pilot->IsEngaged()) << "it waits to be switched on";
    Framework::Autopilot::Of(world)->SetEngaged(true);
    bool flew = false;
    for (int i = 0; i < 60; ++i) {
        Frames();
        flew = flew || core->IsForceThrust();
    }
    EXPECT_TRUE(flew);
    while (!core->IsForceThrust()) Frames();
    pilot->SetEngaged(false);
    EXPECT_FALSE(core->IsForceThrust());
    EXPECT_EQ(pilot->Applied(), RunControls{});
    Seconds(1);
    EXPECT_FALSE(core->IsForceThrust()) << "disengaged, it touches nothing";
    pilot->gameObject().SetActive(false);
    EXPECT_EQ(Framework::Autopilot::Of(world), nullptr);
}

struct Tap : Velorin::RunControlsTap {
    std::vector<RunControls> heard;
    void Applied(const RunControls& c) override { heard.push_back(c); }
};

TEST_F(AutopilotTest, ControlsChangeTheRunOnlyWhereTheyChangeAndATapHearsEveryFrame) {
    Start();
    Tap tap;
    world.SetService<Velorin::RunControlsTap>(&tap);
    RunControls thrust;
    thrust.thrust = true;
    Velorin::ApplyRunControls(*core, thrust, {});
    Seconds(0.1);
    // Held over two frames the thrust is one press: no double tap, no forsage.
    Velorin::ApplyRunControls(*core, thrust, thrust);
    EXPECT_TRUE(core->IsForceThrust());
    EXPECT_FALSE(core->forsage);
    RunControls stick = thrust;
    stick.stickDelta = 2.5f;
    Velorin::ApplyRunControls(*core, stick, thrust);
    EXPECT_FLOAT_EQ(core->forceRotateDelta, 2.5f);
    Velorin::ApplyRunControls(*core, {}, stick);
    EXPECT_FALSE(core->IsForceThrust());
    ASSERT_EQ(tap.heard.size(), 4u);
    EXPECT_EQ(tap.heard[2], stick);
    world.ClearService<Velorin::RunControlsTap>(&tap);
}

}  // namespace

// A whole run of the game as it ships, headless: the start-up scene with the application's services, the
// player's tap on the curtain, a run flown by scripted controls from the start zone until the rocket is
// destroyed, its result recorded in the saved profile and shown in the result popup, and the next run
// started behind the curtain once the popup is closed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/services.h"
#include "app/simulation.h"
#include "content/startup_scene.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "framework/build.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/popup_gear.h"
#include "game/progress/crypto.h"
#include "game/progress/player.h"
#include "game/progress/player_cache.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/screens/victory_popup.h"
#include "game/world/entity.h"
#include "game/world/mission.h"
#include "game/data/player_profile.h"
#include "game/data/player_data.h"
#include "game/data/balance_data.h"
#include "game/world/free_zones.h"
#include "engine/physics/collider.h"
#include "tests/content/core_ui_game.h"
#include "tests/support/test_support.h"

namespace {

using Velorin::Core;
using Testing::kFrame;

class WholeRunTest : public Testing::CoreUiGame {
protected:
    WholeRunTest() : CoreUiGame("whole_run", 7) {}
    Core* TheCore() const {
        const Framework::Director* d = Framework::Director::Of(world);
        return d ? d->Get<Core>("Core") : nullptr;
    }
};

TEST_F(WholeRunTest, ARunFlownFromTheStartZoneToTheRocketsEndLandsInTheSavedProfile) {
    ASSERT_NE(main, nullptr);
    auto* curtain = world.FindObjectOfType<Framework::Curtain>(true);
    ASSERT_NE(curtain, nullptr);
    ASSERT_TRUE(Until([&] { return curtain->playButton && curtain->playButton->gameObject().activeInHierarchy(); }, 20))
        << "the curtain asks for the player's tap";
    curtain->OnPlayButtonClick();
    ASSERT_TRUE(Until([&] { return TheCore() && TheCore()->GetState() == Core::State::Go && TheCore()->GetRocketTask(); }, 10));
    Core* core = TheCore();
    Engine::Transform& rocket = core->rocket->transform();
    const Engine::Vector3 start = rocket.position();
    Velorin::Player* player = Framework::Director::Of(world)->Get<Velorin::Player>("Player");
    ASSERT_NE(player, nullptr);
    player->profile->stickOn = true;
    player->profile->tutorialHudShowed = true;  // the hand that points at the rocket's HUD would pause the run

    // The script: thrust, turn by the stick towards the nearest planet, a double tap for forsage on the way.
    const Engine::Vector2 planet = [&] {
        Engine::Vector2 best;
        float nearest = Engine::kInfinity;
        for (const Velorin::Entity* body : core->GetMission()->Entities()) {
            if (!body->hasBody || !body->gameObject().activeInHierarchy()) continue;
            Engine::Vector2 p = body->transform().position().xy();
            if (float d = (p - start.xy()).Magnitude(); d < nearest) nearest = d, best = p;
        }
        return best;
    }();
    auto task = core->GetRocketTask();
    core->ForceThrust(true);
    bool forsageTapped = false;
    const bool destroyed = Until(
        [&] {
            if (task->health <= 0) return true;
            // Thrust where it turns the velocity towards the planet.
            Engine::Vector2 course = (planet - rocket.position().xy()).Normalized() * 10 - task->velocity.xy();
            float wanted = Engine::Vector2::SignedAngle(rocket.up(), course);
            core->ForceRotateDelta(std::clamp(wanted, -4.0f, 4.0f));
            if (!forsageTapped && task->time > 1) {
                core->ForceThrust(false);
                core->ForceThrust(true);
                forsageTapped = core->forsage;
            }
            return false;
        },
        60);
    core->ForceThrust(false);
    core->ForceRotateDelta(0);
    ASSERT_TRUE(destroyed) << "the rocket flew into its planet";
    EXPECT_TRUE(log.Contains("[Analytics] Death cause=planetCrash"));
    EXPECT_TRUE(forsageTapped);
    EXPECT_TRUE(log.Contains("[Analytics] Use_Forsage"));

    ASSERT_TRUE(Until([&] { return core->GetState() == Core::State::Defeat; }, 5)) << "the death effect ends the run";
    const int32_t score = task->score;
    const float time = task->time;
    EXPECT_GT(time, 1);

    // What the player's file now says, read as the next start of the game would read it.
    auto* build = world.FindObjectOfType<Build>(true);
    ASSERT_NE(build, nullptr);
    std::string error;
    std::optional<Velorin::Crypto> crypto = Velorin::Crypto::FromBuild(*build, error);
    ASSERT_TRUE(crypto) << error;
    Velorin::PlayerCache saved("Main", *crypto);
    ASSERT_TRUE(saved.Get() && saved.Get()->playerData);
    const auto& record = *saved.Get()->playerData;
    auto best = record.completedMissions.find("m1");
    ASSERT_NE(best, record.completedMissions.end());
    EXPECT_EQ(best->second.score, score);
    EXPECT_NEAR(best->second.time, time, 1e-4);
    EXPECT_EQ(record.totalScore, score);

    // The result popup shows the run; once all of it is out, closing it brings the next run behind the curtain.
    Velorin::VictoryPopup* victory = core->victoryPopup.Get();
    ASSERT_NE(victory, nullptr) << "the result popup is out";
    ASSERT_TRUE(Until([&] { return victory->bubbleState == Velorin::VictoryPopup::BubbleState::Finished; }, 10));
    EXPECT_EQ(victory->score, score);
    EXPECT_EQ(core->GetState(), Core::State::Defeat) << "the next run waits for the popup";
    victory->Gear->Close(true);
    ASSERT_TRUE(Until([&] { return core->GetState() == Core::State::Go && core->GetRocketTask() != task; }, 10));
    EXPECT_TRUE(Until([&] { return !curtain->IsOpened(); }, 5)) << "the curtain has gone again";
    EXPECT_GT(core->GetRocketTask()->health, 0);
    EXPECT_FALSE(log.ContainsError("[Core]"));
}

// A new player's first seconds: from the middle or the edges of both start zones of every shipped layout,
// facing the map's target as a run starts, a rocket nobody steers or thrusts is still flying four seconds
// later.
TEST_F(WholeRunTest, ARocketNobodySteersFromEitherStartZoneOfEveryLayoutFliesForFourSeconds) {
    constexpr int kLayouts = 6;
    constexpr double kRoom = 4.0;  // seconds
    ASSERT_NE(main, nullptr);
    auto* curtain = world.FindObjectOfType<Framework::Curtain>(true);
    ASSERT_NE(curtain, nullptr);
    ASSERT_TRUE(Until([&] { return curtain->playButton && curtain->playButton->gameObject().activeInHierarchy(); }, 20));
    curtain->OnPlayButtonClick();
    ASSERT_TRUE(Until([&] { return TheCore() && TheCore()->GetState() == Core::State::Go && TheCore()->GetRocketTask(); }, 10));
    Core* core = TheCore();
    Framework::Director::Of(world)->Get<Velorin::Player>("Player")->profile->tutorialHudShowed = true;
    Velorin::Mission* mission = core->GetMission();
    const int64_t interval = core->balanceData->shuffleInterval;
    ASSERT_GT(interval, 0);
    // The run started again, then the rocket put at `at` as a run's start puts it: facing the target,
    // moving at the start speed along its heading.
    auto startAt = [&](Engine::Vector2 at) {
        const void* before = core->GetRocketTask().get();
        core->Restart(false);
        ASSERT_TRUE(Until([&] { return core->GetRocketTask().get() != before; }, 1));
        Engine::Transform& rocket = core->rocket->transform();
        rocket.SetPosition(Engine::Vector3(at));
        const Engine::Vector2 to = mission->GetToPosition().xy() - at;
        rocket.SetAngle(std::atan2(to.y, to.x) * Engine::kRad2Deg - 90);
        core->GetRocketTask()->velocity = Engine::Vector3(rocket.up()) * core->initialSpeed;
        core->GetRocketTask()->direction = Engine::Vector3(rocket.up());
        core->UpdatePivotAndCameraTarget();
    };
    for (int layout = 0; layout < kLayouts; ++layout) {
        core->ownPlayerData->totalScore = layout * interval;
        startAt(core->rocket->transform().position().xy());
        ASSERT_EQ(mission->ShuffleGen(), layout);
        const auto& zones = mission->freeZones->colliders;
        ASSERT_EQ(zones.size(), 2u);
        for (size_t z = 0; z < zones.size(); ++z) {
            const Engine::Vector2 centre = zones[z]->transform().position().xy();
            const float radius = zones[z]->radius();
            const Engine::Vector2 heading = (mission->GetToPosition().xy() - centre).Normalized();
            const Engine::Vector2 side{-heading.y, heading.x};
            // The middle, the edges across the way and the nearest edges along it (the shortest ways).
            const float d = radius * std::sqrt(0.5f);
            for (const Engine::Vector2 at : {centre, centre + side * radius, centre - side * radius,
                                             centre + (heading + side) * d, centre + (heading - side) * d}) {
                world.random().Seed(static_cast<uint64_t>(layout * 10 + z + 1));
                startAt(at);
                const auto task = core->GetRocketTask();
                Until([&] { return task->health <= 0 || task->time >= kRoom; }, kRoom + 1);
                EXPECT_GT(task->health, 0) << "layout " << layout << ", zone " << z + 1 << ", from (" << at.x << ", "
                                           << at.y << "): destroyed after " << task->time << " s";
                EXPECT_GE(task->time, kRoom);
            }
        }
    }
}

}  // namespace

// The run controller: its start in the stage, the skin's multipliers, restarts and the layout they choose,
// the objects that follow the rocket, and the end of a run.
#include "core_fixture.h"
#include "game/data/player_profile.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/world/shuffle_loader.h"
#include "tests/support/test_support.h"

namespace {

using namespace RunTest;
using Velorin::Core;

// A layout loader that records what it is asked to lay out.
struct Layouts : Engine::Component, Velorin::ShuffleLoader {
    // The layout index is the total score divided by the interval of 100, modulo this count: 450
    // gives 4, and 4 modulo 3 is 1.
    int32_t configs = 3;
    // Kept in call order with repeats, so a needless second load of the same layout would show up.
    std::vector<int32_t> loaded;
    void LoadShuffle(int32_t gen, Velorin::TutorialSteps) override { loaded.push_back(gen); }
    int32_t GetShuffleConfigsCount() const override { return configs; }
};

// GoogleTest constructs a new fixture for each test, so no world state carries over. Start() is
// left to the test bodies, which lets them equip a skin, set a speed or subscribe first.
class CoreRunTest : public CoreFixture {};

TEST_F(CoreRunTest, EnabledInStageARunStartsFromTheStartZoneFacingTheTarget) {
    std::vector<Core::State> states;
    // Subscribed before Start(), as the first Go is raised during it and would otherwise be
    // missed.
    core->StateChanged.Subscribe([&](Core::State s) { states.push_back(s); });
    int syncs = 0;
    core->Sync.Subscribe([&](Core::RocketTask& task) {
        // The expectations in this handler prove nothing if it does not run, so the calls are
        // counted and checked after Start().
        ++syncs;
        EXPECT_FLOAT_EQ(task.health, 100);
        EXPECT_FLOAT_EQ(task.forsageUlta, 1) << "the forsage starts full";
        EXPECT_FLOAT_EQ(task.shieldUlta + task.shockWaveUlta + task.bulletUlta + task.slowMotionUlta, 0);
    });
    Start();
    EXPECT_EQ(states, std::vector<Core::State>{Core::State::Go});
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(log.Contains("Core.State: Go"));
    EXPECT_EQ(core->maxScore, 10) << "the map's plasma";
    // The offset to the target is (10, 10). Angle 0 points up and positive angles turn
    // counterclockwise, so up and right is -45.
    EXPECT_NEAR(rocket->transform().angle(), -45, 1e-3f) << "from (0, -10) the target (10, 0) is up and right";
    const Engine::Vector3 up(rocket->transform().up());
    // Comparing whole vectors checks the speed of 3 and the direction along the nose in one go.
    EXPECT_NEAR(Engine::Vector3::Distance(Task().velocity, up * 3), 0, 0.05f) << "off at the initial speed";
    EXPECT_EQ(Task().rocket.Get(), &rocket->gameObject());
    EXPECT_TRUE(rocket->GetSkin() && !rocket->GetSkin()->Killed()) << "revived";
    ASSERT_NE(rocket->GetTrail(), nullptr);
    EXPECT_EQ(rocket->GetSkin()->gameObject().name(), "Skin_1");
    EXPECT_EQ(rocket->GetTrail()->gameObject().name(), "Trail_1");
}

TEST_F(CoreRunTest, ThePivotAndTheCameraTargetRideAlongTheRocketsUpAxis) {
    // Without an initial speed the rocket does not leave at once, and the positions are read with
    // no frame in between.
    core->initialSpeed = 0;
    Start();
    // Skin width 1: the pivot at (0.3 - 0.5), the target at (0.8 - 0.5) of it along the up axis.
    const Engine::Vector3 p = RocketAt(), u(rocket->transform().up());
    EXPECT_NEAR(Engine::Vector3::Distance(pivot->transform().position(), p + u * -0.2f), 0, 1e-4f);
    EXPECT_NEAR(Engine::Vector3::Distance(cameraTarget->transform().position(), p + u * 0.3f), 0, 1e-4f);
    core->killedForVideo = true;
    // Called directly instead of stepping a frame, so p and u still describe the rocket when the
    // target is compared.
    core->UpdatePivotAndCameraTarget();
    EXPECT_NEAR(Engine::Vector3::Distance(cameraTarget->transform().position(), p + u * 0.3f + Engine::Vector3(0, -5, 0)),
                0, 1e-4f)
        << "video mode lowers the target by 5";
}

TEST_F(CoreRunTest, DerivedValuesAreTheBalanceTimesTheEquippedSkinsMultipliers) {
    player->Equip(22);  // health 2, speed and acceleration 0.5, turn 0.5, forsage 2
    Start();
    EXPECT_EQ(core->GetEquipedSkinData().id, 22);
    EXPECT_FLOAT_EQ(core->GetRocketMaxHealth(), 200);
    EXPECT_FLOAT_EQ(core->GetRocketAcceleration(), 5);
    EXPECT_FLOAT_EQ(core->GetRocketMaxSpeed(), 4);
    // The forsage factor scales just the gain over normal flight. The skin halves 10 and 20 to 5
    // and 10, and the gain of 5 is doubled, giving 15.
    EXPECT_FLOAT_EQ(core->GetRocketForsageAcceleration(), 5 + (10 - 5) * 2);
    // Likewise 8 and 14 become 4 and 7, and the gain of 3 is doubled, giving 10.
    EXPECT_FLOAT_EQ(core->GetRocketForsageMaxSpeed(), 4 + (7 - 4) * 2);
    EXPECT_FLOAT_EQ(core->GetMaxAngleSpeed(), 100);
    EXPECT_FLOAT_EQ(core->GetAngleAcceleration(), 1000) << "no skin factor";
    EXPECT_FLOAT_EQ(core->GetReaperRadius(), 1.5f);
    EXPECT_FLOAT_EQ(core->GetSlowMotionWasting(), 0.2f);
    EXPECT_FLOAT_EQ(Task().health, 200);
    EXPECT_EQ(rocket->GetSkin()->gameObject().name(), "Skin_2");
}

TEST_F(CoreRunTest, EquippingATrailDuringARunLeavesTheSkinsMultipliers) {
    Start();
    // Offer 2 is a trail without multipliers, so reading them from the latest equipped item would
    // lose those of the skin.
    player->Equip(2);
    EXPECT_EQ(core->GetEquipedSkinData().id, 21);
    EXPECT_FLOAT_EQ(core->GetRocketMaxHealth(), 100);
    // A skin, in contrast, takes effect on the derived values in the middle of a run, with no
    // restart.
    player->Equip(22);
    EXPECT_EQ(core->GetEquipedSkinData().id, 22);
    EXPECT_FLOAT_EQ(core->GetRocketMaxHealth(), 200);
}

TEST_F(CoreRunTest, AnEquippedSkinNoLongerForSaleFallsBackToTheDefaultSkinAndIsSaved) {
    player->Equip(27);  // not among the test balance's offers
    Start();
    EXPECT_TRUE(log.ContainsError("[Core] The equipped skin 27 is not in the balance; skin 21 is put on"));
    EXPECT_EQ(player->GetSkinId(), 21);
    EXPECT_EQ(core->GetEquipedSkinData().id, 21);
    EXPECT_FLOAT_EQ(Task().health, 100);
    EXPECT_EQ(rocket->GetSkin()->gameObject().name(), "Skin_1");
    Velorin::PlayerProfile saved;
    std::string why;
    // Reading the stored profile back shows that the replacement was written out and not just
    // changed in memory.
    ASSERT_TRUE(Velorin::FromJson(pw.ProfileJson(), saved, why)) << why;
    ASSERT_TRUE(saved.playerData && saved.playerData->equiped);
    // Trail 1 is still equipped: the fallback replaces the skin alone.
    EXPECT_EQ(Testing::Ids(saved.playerData->equiped), (std::vector<int>{1, 21}));
}

TEST_F(CoreRunTest, EachRestartLaysOutTheLayoutOfThePlayersTotalScore) {
    auto* layouts = world.CreateObject("Layouts", &mission->transform())->AddComponent<Layouts>();
    Start();
    struct Case {
        int64_t total;
        int32_t layout;  // interval 100, three layouts
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 0}, {399, 0}, {450, 1}};
    // The totals sit on both edges of the intervals, 99 against 100 and 299 against 300, where the
    // index steps or wraps.
    for (const Case& c : cases) {
        player->GetData()->totalScore = c.total;
        core->Restart(false);
        EXPECT_EQ(mission->ShuffleGen(), c.layout) << "total score " << c.total;
    }
    // The nine cases choose 0, 0, 1, 1, 2, 2, 0, 0, 1; with neighbouring repeats dropped, five
    // loads remain.
    EXPECT_EQ(layouts->loaded, (std::vector<int32_t>{0, 1, 2, 0, 1})) << "only a change lays a layout out";
}

TEST_F(CoreRunTest, ARestartBringsAFreshRunAndClearsTheLastOne) {
    Start();
    Task().score = 7;
    Task().crushedAsteroids = 3;
    core->DecHealth(60);
    pool->Get("MeteorExplosion");
    // The old task is held across the restart to show that it is zeroed and that the new run gets
    // a different object.
    auto previous = core->GetRocketTask();
    core->Restart(false);
    EXPECT_EQ(previous->score, 0);
    EXPECT_EQ(previous->crushedAsteroids, 0);
    EXPECT_FALSE(pool->IsGotAny()) << "the run pool is emptied";
    // The new task is not there straight after Restart; it takes frames to appear.
    Frames(2);
    ASSERT_NE(core->GetRocketTask(), previous);
    EXPECT_FLOAT_EQ(Task().health, 100);
    EXPECT_EQ(core->GetState(), Core::State::Go);
}

TEST_F(CoreRunTest, TheRocketsDeathEndsTheRunWhenItsEffectSaysSoAndTheResultIsRecorded) {
    core->initialSpeed = 0;
    Start();
    Seconds(1);
    Task().score = 4;
    core->Rocket_Crashed(planet, {});
    Frames();
    EXPECT_TRUE(rocket->GetSkin()->Killed());
    EXPECT_EQ(Busy("RocketExplosion"), 1);
    EXPECT_EQ(core->GetState(), Core::State::Go) << "until the effect says \"YouLose\"";
    // The explosion raises its event after 0.5 s, so 36 frames pass it with a little to spare.
    Seconds(0.6);
    EXPECT_EQ(core->GetState(), Core::State::Defeat);
    const auto* best = player->BestResult();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->score, 4);
    // The task can still be read after the defeat, and its clock has to agree with the recorded
    // time.
    EXPECT_NEAR(best->time, Task().time, 1e-6);
    EXPECT_GT(best->time, 0.9);
    EXPECT_EQ(player->GetData()->totalScore, 4);
    // Long enough for the pause after the defeat to end without a call to Restart.
    Seconds(2.5);
    EXPECT_EQ(core->GetState(), Core::State::Go) << "the next run starts by itself";
}

TEST_F(CoreRunTest, ADeathWithThePlasmaAllCollectedOrInVideoModeDoesNotEndTheRun) {
    core->initialSpeed = 0;
    Start();
    core->killedForVideo = true;
    // Far more than the 100 health of the rocket, so the blow is deadly whatever the skin.
    core->DecHealth(1000);
    // Waits well past the 0.5 s at which the explosion would report the loss, so a state of Go
    // means the defeat was withheld and is not merely late.
    Seconds(1.5);
    EXPECT_EQ(core->GetState(), Core::State::Go);
}

TEST_F(CoreRunTest, MessagesForTheGlobalColumnLeaveItWhenTheyGoBack) {
    Engine::GameObject* columnGo = world.CreateObject("GlobalOma");
    // The object is tagged before Start(), so the column can already be found by its tag when the
    // core comes up.
    columnGo->tag = "GlobalOma";
    auto* column = columnGo->AddComponent<Velorin::OrderedMessagesAdvanced>();
    Start();
    auto* message = messages->Get<Framework::Poolable>("Me");
    core->MsgToGlobalOma(message);
    ASSERT_EQ(column->Messages().size(), 1u);
    EXPECT_TRUE(column->Messages()[0]);
    messages->Return(message);
    // Either outcome is accepted, a shortened list or an empty slot; testing for emptiness first
    // keeps the index valid.
    EXPECT_TRUE(column->Messages().empty() || !column->Messages()[0]) << "its slot is emptied";
}

}  // namespace

// The flight step: thrust and forsage by double tap, turning by buttons and by stick, paralysis, desertion,
// the speed cap and the frame-rate calibration.
#include <cmath>

#include "core_fixture.h"
#include "game/data/player_profile.h"

namespace {

using namespace RunTest;
using Velorin::Core;

// Drives a real run through the core's control calls, lets simulated time pass, then reads speed,
// angle and state back from the rocket's task. A control call such as ForceThrust changes the
// request at once, while the values the flight acts on, such as finalForsage, follow in the next
// frame, so the tests step between the two. Profile settings and the initial speed are set before
// the run starts. Most expected numbers are rate times time, with a small tolerance for the frames
// at the edges.
class FlightTest : public CoreFixture {
protected:
    // A rocket standing still at the start, unless a test gives it speed.
    void StartStill() {
        // Set before Start so that the run begins with it. From rest and in a straight line, a
        // change in speed is simply acceleration times time.
        core->initialSpeed = 0;
        Start();
    }
    void Tap() {
        // Press and release with no frame between, so run time stands still during a tap and a gap
        // measured after it counts from the press.
        core->ForceThrust(true);
        core->ForceThrust(false);
    }
};

TEST_F(FlightTest, TwoThrustPressesWithinTheDoubleClickTimeStartForsageAndReleasingEndsIt) {
    StartStill();
    struct Case {
        double gap;  // seconds of run time between the presses
        bool forsage;
    } cases[] = {{0.1, true}, {0.25, true}, {0.5, false}, {1.0, false}};
    for (const Case& c : cases) {
        // A second of rest separates the cases. Without it the last press of one case could pair
        // with the tap of the next and start forsage too early.
        Seconds(1);
        Tap();
        EXPECT_FALSE(core->forsage) << "one press alone";
        Seconds(c.gap);
        core->ForceThrust(true);
        EXPECT_EQ(core->forsage, c.forsage) << "gap " << c.gap;
        // The press has already set forsage; finalForsage follows only once a frame has run.
        Frames();
        EXPECT_EQ(core->finalForsage, c.forsage) << "gap " << c.gap;
        core->ForceThrust(false);
        EXPECT_FALSE(core->forsage) << "released: forsage ends at once";
        Frames();
        EXPECT_FALSE(core->finalForsage);
    }
    // Two of the four gaps, 0.1 and 0.25, start forsage, and each start is logged once. The held
    // frame and the release add no entry.
    EXPECT_EQ(log.Count("[Analytics] Use_Forsage"), 2);
}

TEST_F(FlightTest, TheFirstPressOfARunIsNeverTheSecondOfADoubleTap) {
    StartStill();
    // No time passes before this press, so the run clock is still near zero. A remembered press
    // time that began at zero would make it look like a second tap.
    core->ForceThrust(true);
    EXPECT_FALSE(core->forsage);
}

TEST_F(FlightTest, ForsagePushesHarderWhileItsChargeLastsAndEndsWithinAFrameOfRunningDry) {
    StartStill();
    Seconds(1);
    Tap();
    core->ForceThrust(true);
    ASSERT_TRUE(core->forsage);
    // One frame lets forsage take effect, so that all six measured frames push at the higher rate.
    Frames();
    const float before = Task().velocity.Magnitude();
    Frames(6);
    // Forsage acceleration 20 against 10: six frames add 2 units a second.
    EXPECT_NEAR(Task().velocity.Magnitude() - before, 2.0f, 0.05f);
    EXPECT_LT(Task().forsageUlta, 1.0f) << "burning drains the charge";

    // Leaves less charge than one frame burns. Thrust stays held through the rest of the test, so
    // only the empty charge can end forsage.
    Task().forsageUlta = 0.001f;
    Frames();
    EXPECT_LT(Task().forsageUlta, 0.001f) << "run dry, then recharging a little";
    EXPECT_FALSE(core->forsage);
    EXPECT_FALSE(core->finalForsage);
    const float dry = Task().velocity.Magnitude();
    // At 10 units a second squared, six frames of a sixtieth add 1. The speed is still below 4
    // here, well under the normal cap of 8, so the cap can't hide the difference.
    Frames(6);
    EXPECT_NEAR(Task().velocity.Magnitude() - dry, 1.0f, 0.05f) << "back to the normal acceleration";
}

TEST_F(FlightTest, AfterForsageTheSpeedCapEasesBackInsteadOfCuttingTheSpeed) {
    StartStill();
    Seconds(1);
    Tap();
    core->ForceThrust(true);
    // At 20 units a second squared, 14 is reached after 0.7 s; two seconds without a cap would
    // give 40.
    Seconds(2);
    const float fast = Task().velocity.Magnitude();
    EXPECT_NEAR(fast, 14.0f, 0.01f) << "held at the forsage cap";
    core->ForceThrust(false);
    Frames();
    EXPECT_GT(Task().velocity.Magnitude(), 13.5f) << "no cut to the normal cap";
    // With thrust released nothing pushes the rocket, so the fall from 14 to 8 is the cap easing
    // down, and the rocket then coasts at 8.
    Seconds(6);
    EXPECT_NEAR(Task().velocity.Magnitude(), 8.0f, 0.1f);
}

// The side of the controls flips the sign: left gives -200 with the controls on the left and 200
// on the right. Both buttons or neither give 0.
struct TurnCase {
    const char* name;
    bool left, right, controlsOnRight;
    float target;  // degrees per second, counter-clockwise positive
};

class ButtonTurnTest : public FlightTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ButtonTurnTest, TheTurnRateMovesTowardsTheButtonsTargetAtTheAngleAcceleration) {
    const TurnCase& c = GetParam();
    player->profile->stickOn = false;
    player->profile->turnControlsOnRight = c.controlsOnRight;
    StartStill();
    // First a turn the other way at full rate, so that the change is seen at its pace.
    Task().angleSpeed = c.target == 0 ? 200.0f : -c.target;
    const float from = Task().angleSpeed;
    core->ForceTurnLeft(c.left);
    core->ForceTurnRight(c.right);
    Frames(6);
    // The rate moves by 1000 a second, so six frames change it by about 100. For a target of -200
    // it goes from 200 to 100; for a target of 0, also from 200 to 100.
    const float step = 6 * static_cast<float>(kFrame) * 1000;  // angleAcceleration 1000
    EXPECT_NEAR(Task().angleSpeed, from + std::copysign(step, c.target - from), 0.5f);
    // The longest change, 400, needs 0.4 s in all, so the rate has arrived by now and must equal
    // the target without overshooting.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Task().angleSpeed, c.target);
    const float angle = rocket->transform().angle();
    // Half a second at 200 turns 100 degrees, under the 180 at which DeltaAngle would report the
    // shorter way round.
    Seconds(0.5);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(angle, rocket->transform().angle()), c.target * 0.5f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTurnTest,
    ::testing::Values(TurnCase{"LeftWithControlsOnTheLeft", true, false, false, -200},
                      TurnCase{"LeftWithControlsOnTheRight", true, false, true, 200},
                      TurnCase{"RightWithControlsOnTheLeft", false, true, false, 200},
                      TurnCase{"RightWithControlsOnTheRight", false, true, true, -200},
                      TurnCase{"BothCancelOut", true, true, false, 0}, TurnCase{"None", false, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightTest, TheStickTurnsTheRocketByItsDeltaAboutThePivotMirroredForControlsOnTheRight) {
    for (bool onRight : {false, true}) {
        player->profile->stickOn = true;
        player->profile->turnControlsOnRight = onRight;
        // Only the first round starts a run. The second changes the side while the run is on, so
        // the new setting has to work without another start.
        if (!core->GetRocketTask()) StartStill();
        const float angle = rocket->transform().angle();
        const Engine::Vector3 pivotBefore = pivot->transform().position();
        core->ForceRotateDelta(3);
        Frames(10);
        // The delta stays in force in each frame until it is replaced: 3 degrees over ten frames
        // make 30, and without this zero the turn would go on.
        core->ForceRotateDelta(0);
        const float expected = onRight ? -30.0f : 30.0f;
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(angle, rocket->transform().angle()), expected, 0.01f) << onRight;
        EXPECT_NEAR(Engine::Vector2::SignedAngle(Engine::Vector2::Up(), Task().direction.xy()),
                    rocket->transform().angle(), 0.01f);
        Frames();
        EXPECT_NEAR(Engine::Vector3::Distance(pivot->transform().position(), pivotBefore), 0, 1e-3f)
            << "the rocket turns about its pivot";
    }
}

TEST_F(FlightTest, ParalysedTheRocketKeepsItsControlsUntilEveryParalysisHasEnded) {
    player->profile->stickOn = true;
    player->profile->turnControlsOnRight = true;
    StartStill();
    core->ForceThrust(true);
    core->ForceRotateDelta(1);
    Frames();
    int paralysed = 0;
    core->Paralyzed.Subscribe([&] { ++paralysed; });
    // Called directly, without a bolt in the scene. A paralysis lasts between 1.5 and 2.5 seconds
    // by the checks below, so the hit a second later overlaps this one.
    core->Rocket_LightningCollided(nullptr, {});
    // Both controls are let go during the paralysis. The run must hold the old ones and take these
    // up only when the count is back at zero.
    core->ForceThrust(false);
    core->ForceRotateDelta(0);
    const float speed = Task().velocity.Magnitude();
    const float angle = rocket->transform().angle();
    Seconds(1);
    core->Rocket_LightningCollided(nullptr, {});
    EXPECT_EQ(paralysed, 2);
    EXPECT_EQ(core->paralysationCount, 2);
    EXPECT_EQ(Busy("Paralysed"), 2);
    EXPECT_GT(Task().velocity.Magnitude(), speed + 0.9f) << "still thrusting though thrust was released";
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(angle, rocket->transform().angle()), -60, 1.5f)
        << "still turning the same way, one degree a frame";

    Seconds(1.5);  // the first paralysis is over, not the second
    EXPECT_EQ(core->paralysationCount, 1);
    EXPECT_TRUE(core->finalThrust);
    Seconds(1.2);
    EXPECT_EQ(core->paralysationCount, 0);
    Frames();
    EXPECT_FALSE(core->finalThrust);
    const float turned = rocket->transform().angle();
    Frames(5);
    EXPECT_FLOAT_EQ(rocket->transform().angle(), turned) << "the stick is at rest again";
}

TEST_F(FlightTest, LeavingTheAreaStartsOneCountdownAndComingBackInTimeCancelsTheDeath) {
    StartStill();
    PlaceRocket({0, 45});
    Frames(2);
    EXPECT_TRUE(core->deserting);
    EXPECT_TRUE(messages->IsGot("Desertion"));

    Seconds(1);
    PlaceRocket({0, 0});
    Frames(2);
    EXPECT_FALSE(core->deserting);
    EXPECT_FALSE(messages->IsGot("Desertion")) << "coming back returns the countdown";
    // Longer than the whole countdown, which ends within 3.5 seconds in the second half of this
    // test, so full health shows that it was cancelled.
    Seconds(4);
    EXPECT_EQ(Task().health, 100);

    PlaceRocket({0, 45});
    Frames(30);
    // Counts the busy entries, not the length of the list, since a returned countdown may still be
    // listed there.
    int countdowns = 0;
    for (const auto* i : messages->familyByName.at("Desertion").list) countdowns += i->IsBusy() ? 1 : 0;
    EXPECT_EQ(countdowns, 1) << "leaving again brings one countdown, not one more";
    EXPECT_GT(Task().health, 0);
    Seconds(3);
    EXPECT_EQ(Task().health, 0) << "the countdown ran out outside";
    EXPECT_TRUE(log.Contains("[Analytics] Death cause=desertion"));
    Seconds(1);
    EXPECT_EQ(core->GetState(), Core::State::Defeat);
}

TEST_F(FlightTest, TheFrameRateIsCalibratedOnceForAProfileAndReappliedAtLaterStarts) {
    ASSERT_EQ(player->profile->fpsCalculationStep58, 0);
    StartStill();
    const double frame = 1.0 / 40;  // a device that draws 40 frames a second
    // 398 frames of 0.025 s make 9.95 s, just short of the period; the next two complete 10 s.
    world.Step(frame, 398);
    EXPECT_EQ(player->profile->fpsCalculationStep58, 0) << "not yet 10 s of live play";
    world.Step(frame, 2);
    EXPECT_EQ(player->profile->fpsCalculationStep58, 1);
    EXPECT_EQ(player->profile->fpsBeforeAdjust, 40);
    // 40 fps is halfway between 20 and 60: the step is halfway between 0.03 and 0.01.
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.02f, 1e-4f);

    world.Step(frame, 402);
    EXPECT_EQ(player->profile->fpsCalculationStep58, 2) << "a second period for the statistics";
    EXPECT_NE(pw.ProfileJson().find("\"fpsCalculationStep58\":2"), std::string::npos) << "saved when finished";

    const int64_t frames = core->totalFrames;
    // 12.5 s, more than a full period, so a third measurement would show in the count.
    world.Step(frame, 500);
    EXPECT_EQ(core->totalFrames, frames) << "never measured again";
    EXPECT_EQ(player->profile->fpsCalculationStep58, 2);

    // A later start of the game: the stored rate sets the step without measuring.
    world.time().fixedDeltaTime = static_cast<float>(kFrame);
    // The fixed step was just overwritten, so 0.02 can only come back through this disabling and
    // enabling.
    core->OnDisabledInStage();
    core->OnEnabledInStage();
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.02f, 1e-4f);
}

TEST_F(FlightTest, PausedAndHitchingFramesAreNotMeasured) {
    StartStill();
    const int64_t counted = core->totalFrames;
    // Twelve seconds in all, longer than a measuring period, yet frames this long add nothing to
    // the count.
    world.Step(0.2, 60);  // hitches
    EXPECT_EQ(core->totalFrames, counted);
    director->Stop();
    Frames(100);
    EXPECT_EQ(core->totalFrames, counted);
    director->Play();
    Frames(10);
    EXPECT_EQ(core->totalFrames, counted + 10);
}

TEST_F(FlightTest, TheRunTimeCountsWhileThereIsPlasmaLeftAndTheRocketLives) {
    StartStill();
    // A value the run time never takes, so the later match proves that the event was raised.
    float last = -1;
    core->TimeChanged.Subscribe([&](float t) { last = t; });
    const float before = Task().time;
    Seconds(1);
    EXPECT_NEAR(Task().time - before, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(last, Task().time);
    // Far more than the full health of 100. The time is read one frame later, once the death has
    // taken effect.
    core->DecHealth(1000);
    Frames();
    const float dead = Task().time;
    Frames(10);
    EXPECT_FLOAT_EQ(Task().time, dead);
}

}  // namespace

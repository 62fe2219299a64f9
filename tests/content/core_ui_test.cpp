// The in-game screen of the game as it ships, headless: the controls turned into the run controller's
// inputs, the mirrored layout, the stick, the two modes and the edge arrows of a real run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/services.h"
#include "app/simulation.h"
#include "content/startup_scene.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "framework/autopilot.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/effect.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/monetization/offer_item.h"
#include "game/run/param.h"
#include "game/run/run_controls.h"
#include "game/screens/core_ui.h"
#include "game/screens/rocket_hud.h"
#include "game/screens/multi_button.h"
#include "game/screens/sonar_arrow.h"
#include "game/world/action_camera.h"
#include "game/world/ufo.h"
#include "framework/poolable.h"
#include "tests/content/core_ui_game.h"
#include "tests/support/test_support.h"

namespace {

using Testing::kFrame;
using Velorin::Core;
using Velorin::CoreUI;
using CoreUiTest = Testing::CoreUiGame;

// The panels are named after their places with the controls on the right, so the default profile
// shows them swapped.
TEST_F(CoreUiTest, ThePanelsAreMirroredForTheControlsOnTheLeftAndTurnBackForTheRight) {
    StartRun();
    Engine::RectTransform* left = Named("LeftControls");
    Engine::RectTransform* right = Named("RightControls");
    ASSERT_TRUE(left && right);
    ASSERT_FALSE(profile->turnControlsOnRight) << "a new profile";
    EXPECT_EQ(left->anchorMin().x, 1) << "thrust goes to the right";
    // A scale of -1 flips the panel's content along with its anchor, so its inner layout is
    // mirrored too.
    EXPECT_EQ(left->transform().localScale().x, -1);
    EXPECT_EQ(right->anchorMin().x, 0) << "the turns to the left";

    profile->turnControlsOnRight = true;
    ui->UpdateControlsSide();
    EXPECT_EQ(left->anchorMin().x, 0);
    EXPECT_EQ(left->transform().localScale().x, 1);
    EXPECT_EQ(right->anchorMin().x, 1);
    world.Step(kFrame);
    // These positions are the reference for the second half: after the switch back, each panel
    // must stand within a pixel of where the other one was.
    const Engine::Vector2 leftAt = Engine::ScreenPointOf(*left), rightAt = Engine::ScreenPointOf(*right);
    EXPECT_LT(leftAt.x, rightAt.x);

    profile->turnControlsOnRight = false;
    ui->UpdateControlsSide();
    Layout();
    EXPECT_NEAR(Engine::ScreenPointOf(*left).x, rightAt.x, 1) << "a mirror image";
    EXPECT_NEAR(Engine::ScreenPointOf(*right).x, leftAt.x, 1);
}

TEST_F(CoreUiTest, TheStickOrTheTurnButtonsShowAsTheProfileHasIt) {
    StartRun();
    struct Case {
        bool stickOn;
        bool turns, stick;
    };
    for (Case c : {Case{false, true, false}, Case{true, false, true}}) {
        // The profile's flag has no effect on the buttons by itself; UpdateStick applies it, just
        // as UpdateControlsSide does for the sides.
        profile->stickOn = c.stickOn;
        ui->UpdateStick();
        EXPECT_EQ(ui->rightMultiButton->GetInnerButton("TurnLeft")->gameObject().activeSelf(), c.turns);
        EXPECT_EQ(ui->rightMultiButton->GetInnerButton("TurnRight")->gameObject().activeSelf(), c.turns);
        EXPECT_EQ(ui->rightMultiButton->GetInnerButton("Stick")->gameObject().activeSelf(), c.stick);
    }
}

// Presses go in through the multi buttons and come out as the controller's force flags, and map
// mode is left by letting go of a control.
TEST_F(CoreUiTest, PressesReachTheRunAndAReleaseLeavesMapMode) {
    StartRun();
    ui->rightMultiButton->Press("TurnLeft");
    ui->leftMultiButton->Press("Thrust");
    EXPECT_TRUE(core->forceThrust);
    EXPECT_TRUE(core->forceTurnLeft);
    ui->rightMultiButton->Press("TurnRight");
    // The second turn does not replace the first: both flags stay set until their own buttons are
    // released.
    EXPECT_TRUE(core->forceTurnRight) << "both turns held: the flight holds its course";

    ui->OnMapButtonClick();
    EXPECT_TRUE(ui->IsMapMode());
    EXPECT_TRUE(director->InPause());
    EXPECT_TRUE(core->GetActionCamera()->mapMode);
    EXPECT_TRUE(log.Contains("[Analytics] OpenMap"));
    // Thrust was pressed before the map opened and both turns are still held, so a single release
    // is enough to leave the mode and lift its pause.
    ui->leftMultiButton->Unpress("Thrust");
    EXPECT_FALSE(core->forceThrust);
    EXPECT_FALSE(ui->IsMapMode()) << "releasing a run control leaves map mode";
    EXPECT_FALSE(director->InPause());
    ui->rightMultiButton->Unpress("TurnLeft");
    ui->rightMultiButton->Unpress("TurnRight");
    EXPECT_FALSE(core->forceTurnLeft || core->forceTurnRight);
}

// Hears what reaches the run.
struct Tap : Velorin::RunControlsTap {
    std::vector<Velorin::RunControls> heard;
    // Keeps a copy of each hand-over, so that the tests can check the order and not just the last
    // state.
    void Applied(const Velorin::RunControls& c) override { heard.push_back(c); }
};

// Listens to what the run is handed, first from the screen alone, then with the autopilot engaged
// and let go again.
TEST_F(CoreUiTest, APersonsControlsReachTheRunAsRunControlsAndAnEngagedAutopilotsComeFirst) {
    StartRun();
    Tap tap;
    world.SetService<Velorin::RunControlsTap>(&tap);
    using Velorin::RunControls;
    RunControls thrust;
    thrust.thrust = true;
    RunControls slow;
    slow.slowMotion = true;
    RunControls repeat = slow;
    repeat.slowMotionRepeat = true;

    // A tap within one frame is two hand-overs; an ulta press is a press let go of at once.
    ui->leftMultiButton->Press("Thrust");
    ui->leftMultiButton->Unpress("Thrust");
    ui->leftMultiButton->Press("SlowMotion");
    // Slow motion is still held here, yet an empty set already follows it: its press is handed
    // over and withdrawn at once, unlike thrust, whose empty set comes from the release.
    EXPECT_EQ(tap.heard, (std::vector<RunControls>{thrust, {}, slow, {}}));
    EXPECT_EQ(log.Count("[Analytics] Use_SlowMotion_Fail"), 1) << "not charged yet";
    // The held button's repeat: one refusal while its message is up, as a repeat is told apart.
    ui->OnSlowMotionPress(true, {});
    // The repeat adds its own pair, so it stands at index 4 behind the four hand-overs above.
    EXPECT_EQ(tap.heard.size(), 6u);
    EXPECT_EQ(tap.heard[4], repeat);
    EXPECT_EQ(log.Count("[Analytics] Use_SlowMotion_Fail"), 1);
    ui->leftMultiButton->Unpress("SlowMotion");

    Framework::Autopilot* pilot = Framework::Autopilot::Of(world);
    ASSERT_NE(pilot, nullptr);
    pilot->SetEngaged(true);
    // Emptied so that whatever is heard from here on can only come from the time under the
    // autopilot.
    tap.heard.clear();
    ui->leftMultiButton->Press("Thrust");
    EXPECT_TRUE(tap.heard.empty()) << "the autopilot flies: the screen's controls wait";
    EXPECT_FALSE(core->forceThrust);
    pilot->SetEngaged(false);
    // The button is not pressed a second time; a single frame must be enough for the held thrust
    // to reach the run.
    world.Step(kFrame);
    EXPECT_TRUE(core->forceThrust) << "let go by the autopilot, the run hears the thrust still held";
    ui->leftMultiButton->Unpress("Thrust");
    EXPECT_FALSE(core->forceThrust);
    // The tap is a local of this test while the world lives on in the fixture, so the pointer has
    // to be withdrawn before the test ends.
    world.ClearService<Velorin::RunControlsTap>(&tap);
}

TEST_F(CoreUiTest, TheRocketHudButtonOpensCustomizeModeOnlyForALivingRocket) {
    StartRun();
    ui->OnRocketHudButtonClick();
    EXPECT_TRUE(ui->IsCustomizeMode());
    EXPECT_TRUE(director->InPause());
    EXPECT_TRUE(core->GetActionCamera()->helpMode);
    ui->OnRocketHudButtonClick();
    EXPECT_FALSE(ui->IsCustomizeMode());
    EXPECT_FALSE(director->InPause());

    // Set to zero directly, with no frame in between, so the click meets a rocket without health
    // while the run is otherwise unchanged.
    core->rocketTask->health = 0;
    ui->OnRocketHudButtonClick();
    EXPECT_FALSE(ui->IsCustomizeMode()) << "a dead rocket's HUD does not open";
}

// The first half keeps the base where it is and checks the dead zone and the turn; the second lets
// the base move to the touch.
TEST_F(CoreUiTest, TheStickTurnsOnlyBeyondItsBiasAndJumpsToTheTouchWhenAskedTo) {
    StartRun();
    const float radius = ui->CurrentBalance()->stick->radius, bias = ui->CurrentBalance()->stick->biasPercents;
    ASSERT_GT(radius, 0);
    Layout();
    const Engine::Vector2 base = Engine::ScreenPointOf(*ui->stickRt);
    // A canvas unit in screen pixels (the panel may be mirrored).
    const float unit = std::fabs(Engine::ScreenPointOf(*ui->stickRt, {1, 0.5f}).x -
                                 Engine::ScreenPointOf(*ui->stickRt, {0, 0.5f}).x) /
                       ui->stickRt->sizeDelta().x;
    // The unit is the stick's width on the screen divided by its width on the canvas: 100 pixels
    // for a size of 200 would make it 0.5. At zero, each touch below would fall on the base
    // itself.
    ASSERT_GT(unit, 0);

    profile->stickOriginEverytimeNew = false;
    ui->OnStickPress(false, base + Engine::Vector2{radius * unit * 0.9f, 0});
    // Half of the bias share of the radius, so the touch is off the base but still inside the dead
    // zone.
    ui->OnStickMove(base + Engine::Vector2{0, radius * bias * unit * 0.5f});
    EXPECT_EQ(core->forceRotateDelta, 0) << "within the bias";
    ui->OnStickMove(base + Engine::Vector2{radius * unit * 0.9f, 0});
    // The press and this touch both lie to the right of the base, so 90 instead of 0 shows that
    // the turn is not measured from the press. The sign is left out here; the test of both sides
    // checks the sense of the turn.
    EXPECT_NEAR(std::fabs(core->forceRotateDelta), 90, 0.5) << "a quarter turn from the last direction";
    ui->OnStickRelease(false);
    EXPECT_EQ(core->forceRotateDelta, 0);
    // Letting go clears the turn and also puts the base back, which the measurement of the jump
    // below starts from.
    EXPECT_EQ(ui->stickRt->anchoredPosition(), ui->stickOriginInitial);

    profile->stickOriginEverytimeNew = true;
    ui->OnStickPress(false, base + Engine::Vector2{40 * unit, 30 * unit});
    // Offsets of 40 and 30 units make a distance of 50, the length the base has to travel to be
    // under the touch.
    EXPECT_NEAR((ui->stickRt->anchoredPosition() - ui->stickOriginInitial).Magnitude(), 50, 1) << "the base jumps";
    ui->OnStickRelease(false);
}

// Raises the controller's events by hand, so the arrows are tested without waiting for a bunch or
// a UFO to turn up in the run.
TEST_F(CoreUiTest, AnAnnouncedBunchGetsAnArrowThatGoesBackWithIt) {
    StartRun();
    Engine::GameObject* bunchGo = world.CreateObject("Bunch");
    auto* bunch = bunchGo->AddComponent<Framework::Poolable>();
    core->PlasmaBunchGot.Invoke(bunch);
    EXPECT_TRUE(ui->Pool()->IsGot("PlasmaArrow"));
    EXPECT_EQ(ui->sonarArrows.size(), 1u);
    core->PlasmaBunchReturned.Invoke(bunch);
    EXPECT_FALSE(ui->Pool()->IsGot("PlasmaArrow"));
    // Besides showing that the arrow is gone, the empty collection makes the UFO's arrow its first
    // element below.
    EXPECT_TRUE(ui->sonarArrows.empty());

    ASSERT_NE(core->ufo, nullptr);
    core->UfoAppeared.Invoke(core->ufo);
    auto* ufoArrow = dynamic_cast<Velorin::UfoArrow*>(ui->sonarArrows.begin()->second.Get());
    ASSERT_NE(ufoArrow, nullptr);
    ASSERT_NE(ufoArrow->message, nullptr);
    EXPECT_TRUE(ufoArrow->message->gameObject().activeSelf()) << "it says the UFO has come";
    // The message has to go away on its own within 4 seconds while the UFO is still there; the
    // arrow itself stays until the UFO is announced gone.
    EXPECT_TRUE(Until([&] { return !ufoArrow->message->gameObject().activeSelf(); }, 4)) << "once";
    core->UfoDisappeared.Invoke(core->ufo);
    EXPECT_FALSE(ui->Pool()->IsGot("UfoArrow"));
}

TEST_F(CoreUiTest, TheOfferStripTriesOnAndEachTabKeepsItsSelectionAcrossASwitch) {
    StartRun();
    Velorin::RocketHUD* hud = ui->rocketHud;
    ui->OnHelpButtonClick();
    ASSERT_TRUE(ui->IsCustomizeMode());
    ASSERT_TRUE(Until([&] { return hud->tab == 0; }, 2)) << "the strip opens on the rockets";
    // The third offer is used below, so at least three are needed.
    ASSERT_GT(hud->offersItems->Count(), 2);
    EXPECT_EQ(hud->selected, 0) << "the equipped rocket, first in the list";
    for (int i = 0; i < hud->offersItems->Count(); ++i)
        EXPECT_GT(dynamic_cast<Velorin::OfferItem*>(hud->offersItems->GetAt(i))->offerData.id, 20);

    int64_t tried = 0;
    // Trying an offer on is announced with its id, so the id received must be that of the clicked
    // item and not its position in the strip.
    hud->Try.Subscribe([&tried](int64_t id) { tried = id; });
    auto* third = dynamic_cast<Velorin::OfferItem*>(hud->offersItems->GetAt(2));
    third->OnButtonClick();
    EXPECT_EQ(hud->selected, 2);
    EXPECT_EQ(tried, third->offerData.id);
    // The parameters are optional and are dereferenced in the loop below. A multiplier of 1.5
    // should fill a bar to 0.75.
    ASSERT_TRUE(third->offerData.prms);
    // A bar is full at a multiplier of 2.
    for (Velorin::Param* bar : hud->parameters)
        EXPECT_FLOAT_EQ(bar->possible * 2, Velorin::RocketHUD::ParamValue(*third->offerData.prms, bar->Id())) << bar->Id();
    // The loop above would also pass with no bars at all; the count rules that out.
    EXPECT_EQ(hud->parameters.size(), 10u);

    hud->SelectTab(1);
    EXPECT_FALSE(hud->parametersGo->activeSelf()) << "a trail changes no multiplier";
    for (int i = 0; i < hud->offersItems->Count(); ++i)
        EXPECT_LT(dynamic_cast<Velorin::OfferItem*>(hud->offersItems->GetAt(i))->offerData.id, 20) << "trails";
    // The trails' tab was open in between, and the third rocket must still be the selected one:
    // the selection belongs to the tab, not to the strip.
    hud->SelectTab(0);
    EXPECT_EQ(hud->selected, 2) << "the rockets' tab comes back with its selection";

    ui->OnRocketHudButtonClick();
    EXPECT_FALSE(ui->IsCustomizeMode());
    // A tab of -1 stands for a closed strip. It is waited for, as the strip closes only some time
    // after the mode has ended.
    EXPECT_TRUE(Until([&] { return hud->tab == -1; }, 2)) << "the strip closes";
}

// Follows the tutorial from the hand's appearance, through the click it asks for, to the return of
// the controls.
TEST_F(CoreUiTest, ANewPlayersHandPointsAtTheRocketHudAfterFiveSecondsAndFindingItEndsTheTutorial) {
    StartRun();
    core->ToggleGodMode();
    ASSERT_FALSE(profile->tutorialHudShowed);
    // Eight seconds leave room beyond the five expected, and the check of the run's time below
    // catches a hand that comes too early.
    ASSERT_TRUE(Until([&] { return ui->handGo->activeSelf(); }, 8));
    EXPECT_GE(core->GetRocketTask()->time, 4.9f) << "five seconds of the run first";
    EXPECT_TRUE(director->InPause());
    EXPECT_TRUE(log.Contains("[Analytics] TutorialHand_Showed"));
    EXPECT_EQ(ui->hidableCg->alpha, 0) << "the run's controls make way";

    ui->OnRocketHudButtonClick();
    EXPECT_TRUE(profile->tutorialHudShowed);
    world.Step(kFrame, 3);
    EXPECT_FALSE(ui->handGo->activeSelf());
    EXPECT_TRUE(log.Contains("[Analytics] TutorialHand_Success"));
    // The HUD has to be fully faded in before the second click, which closes it.
    ASSERT_TRUE(Until([&] { return ui->rocketHud->GetAlpha() >= 1; }, 1));
    ui->OnRocketHudButtonClick();
    // The hand and customize mode both pause the game, so it runs on only when each of them has
    // let go.
    EXPECT_FALSE(director->InPause()) << "neither the hand nor customize mode holds the run";
    EXPECT_TRUE(Until([&] { return ui->hidableCg->alpha == 1; }, 1)) << "the run's controls are back";
}

// Makes the same movement of the thumb with the panel mirrored and not mirrored, and expects the
// same turn of the rocket from both.
TEST_F(CoreUiTest, OnEitherSideTheRocketTurnsTheWayTheThumbGoesRound) {
    StartRun();
    core->ToggleGodMode();
    // The stick must be the active control in a new profile, as the test does not switch it on.
    ASSERT_TRUE(profile->stickOn);
    const float radius = ui->CurrentBalance()->stick->radius;
    for (bool onRight : {false, true}) {
        profile->turnControlsOnRight = onRight;
        ui->UpdateControlsSide();
        Layout();
        const Engine::Vector2 base = Engine::ScreenPointOf(*ui->stickRt);
        const float reach = radius * 0.9f * std::fabs(Engine::ScreenPointOf(*ui->stickRt, {1, 0.5f}).x -
                                                      Engine::ScreenPointOf(*ui->stickRt, {0, 0.5f}).x) /
                            ui->stickRt->sizeDelta().x;
        // The thumb from the base's right to its top: a quarter turn counter-clockwise on the screen.
        ui->OnStickPress(false, base + Engine::Vector2{reach, 0});
        // Read after the press and before the move, so that the angle covers only the movement of
        // the thumb.
        const Engine::Vector2 before = core->GetRocketTask()->direction.xy();
        ui->OnStickMove(base + Engine::Vector2{0, reach});
        world.Step(kFrame);
        const Engine::Vector2 after = core->GetRocketTask()->direction.xy();
        // Released within the loop, so that the other side starts with no turn left over.
        ui->OnStickRelease(false);
        // The angle is signed, so a panel whose mirroring also reversed the steering would give
        // -90 and fail.
        EXPECT_NEAR(Engine::Vector2::SignedAngle(before, after), 90, 1) << (onRight ? "on the right" : "on the left");
    }
}

// The starts after the first are raised as events on a run that goes on, which spares the test
// from playing several runs to their end.
TEST_F(CoreUiTest, RunStartsBringGoAndTheDailyAwardsOnceFromTheSecondOnAndADefeatLeavesBothModes) {
    StartRun();
    Framework::Pool* messages = director->Get<Framework::Pool>("Messages");
    Framework::Pool* popups = director->Get<Framework::Pool>("Popups");
    ASSERT_TRUE(messages && popups);
    EXPECT_FALSE(messages->IsGot("Go")) << "the first run start of a launch shows nothing more";
    EXPECT_FALSE(popups->IsGot("DailyAwards"));

    core->StateChanged.Invoke(Core::State::Go);
    EXPECT_TRUE(messages->IsGot("Go"));
    EXPECT_TRUE(popups->IsGot("DailyAwards")) << "the second, online";
    // Taken back by hand, because a popup left open would look the same as one opened again by the
    // third start.
    popups->ReturnAll("DailyAwards");
    core->StateChanged.Invoke(Core::State::Go);
    EXPECT_FALSE(popups->IsGot("DailyAwards")) << "once a launch";

    ui->OnRocketHudButtonClick();
    ui->OnMapButtonClick();
    ASSERT_TRUE(ui->IsMapMode() && ui->IsCustomizeMode()) << "two toggles of their own";
    // Each mode has its own pause, so a defeat must end both for the game to run on.
    core->StateChanged.Invoke(Core::State::Defeat);
    EXPECT_FALSE(ui->IsMapMode());
    EXPECT_FALSE(ui->IsCustomizeMode());
    EXPECT_FALSE(director->InPause());
}

}  // namespace

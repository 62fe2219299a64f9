// The pause and the settings, in the game as it starts: what each switch does to the profile, the mixer
// and the game, where the popups lead, and what is saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/sound/sounds.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/online/google_sync.h"
#include "game/screens/pause_popup.h"
#include "game/screens/profile_settings.h"
#include "game/screens/settings_popup.h"
#include "profile_game.h"

namespace {

using Framework::PopupGear;
using Testing::ProfileGame;

// Each test gets a game of its own, already started when the test body begins. Popups are reached
// by their path under the popups' pool, and waits count frames, so nothing here depends on real
// time passing.
class PauseSettingsTest : public ::testing::Test {
protected:
    // The ASSERT macros return from the function they are in, which a constructor does not allow,
    // so a failed start is only recorded and the test body still runs.
    PauseSettingsTest() { EXPECT_TRUE(game.Start()); }

    // Looked up anew on each call, because Restart replaces the world together with its Player; a
    // reference taken before a restart must not be used after it.
    Velorin::PlayerProfile& Profile() { return *game.Player()->profile; }
    // The mixer is reached without going through the world, so its levels outlive a restart and
    // are shared by the tests of one process.
    float Db(const char* parameter) {
        float db = 0;
        EXPECT_TRUE(Content::Sounds::Mixer().GetFloat(parameter, db));
        return db;
    }
    // Returns once the popup stands still and can be tapped. If it never gets there the failure is
    // recorded, and the popup is returned all the same.
    Velorin::SettingsPopup* ShowSettings() {
        Velorin::SettingsPopup* settings = Velorin::SettingsPopup::Show(*game.world);
        EXPECT_TRUE(game.WaitPresented("Settings"));
        return settings;
    }
    // The button and its Icon child must exist, since the result of Find is used unchecked. An
    // icon without an image or a sprite gives an empty name, which matches none of the expected
    // ones.
    std::string IconOf(const char* button) {
        auto* image = game.Popups()->transform().Find(std::string("Settings/Form/") + button + "/Icon")->gameObject()
                          .GetComponent<Engine::Image>();
        return image && image->sprite ? image->sprite->name : "";
    }

    // Named after the running test, so tests do not share a directory of saved files. As a member
    // it is built before the constructor's body calls Start.
    ProfileGame game{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// Follows the pause through a whole round trip: pause, settings, pause again, resume. The time
// scale has to stay 0 across both handovers, not just while one popup stands still.
TEST_F(PauseSettingsTest, ThePauseStopsGameTimeAndTheSettingsKeepItStoppedUntilTheLastOneGoes) {
    Framework::Director* director = game.Director();
    const double before = game.world->time().time;
    ASSERT_TRUE(Velorin::PausePopup::Show(*game.world));
    ASSERT_TRUE(game.WaitPresented("Pause"));
    EXPECT_EQ(game.world->time().timeScale, 0);
    const double paused = game.world->time().time;
    // Game time still runs while the pause popup comes in, so the frozen time is read only after
    // it is presented.
    EXPECT_GT(paused, before);

    ASSERT_TRUE(game.Tap("Pause/Form/Settings"));
    ASSERT_TRUE(game.WaitPresented("Settings"));
    EXPECT_TRUE(game.WaitReturned("Pause"));
    // One request, not two or none: the settings took theirs and the pause popup gave its own back
    // when it left.
    EXPECT_EQ(director->pauseRequests, 1) << "the settings hold the pause the pause popup let go";
    EXPECT_EQ(game.world->time().timeScale, 0);

    ASSERT_TRUE(game.Tap("Settings/Form/Back"));
    ASSERT_TRUE(game.WaitPresented("Pause")) << "closing the settings goes back to the pause";
    EXPECT_TRUE(game.WaitReturned("Settings"));
    EXPECT_DOUBLE_EQ(game.world->time().time, paused) << "no game time passed while paused";

    ASSERT_TRUE(game.Tap("Pause/Form/Resume"));
    ASSERT_TRUE(game.WaitReturned("Pause"));
    game.Frames(2);
    EXPECT_EQ(director->pauseRequests, 0);
    EXPECT_FLOAT_EQ(game.world->time().timeScale, 1);
    // The 30 frames have to add more than 0.4 s, which they could not with the scale still at 0.
    game.Frames(30);
    EXPECT_GT(game.world->time().time, paused + 0.4);
}

// The first two cases pin the limit: 3 seconds are too short and 3.5 are enough. The others use 60
// seconds, well past it, so only what is on the screen or the director's state can keep the pause
// away.
TEST_F(PauseSettingsTest, TheReturnAfterAnAbsenceShowsThePauseOnlyWhenNothingElseIsOn) {
    struct Case {
        const char* what;
        double away;
        std::function<void()> before;
        bool shown;
    };
    Framework::Director* director = game.Director();
    const Case cases[] = {
        {"three seconds are not an absence", 3, {}, false},
        {"a longer absence", 3.5, {}, true},
        {"the nickname popup is out", 60, [&] { game.Popups()->Get("Nickname"); }, false},
        {"the director is paused", 60, [&] { director->Stop(); }, false},
        {"the curtain is open", 60, [&] { director->curtain->Open(false, std::nullopt, false); }, false},
    };
    for (const Case& c : cases) {
        // The first two cases have an empty function here, and calling an empty std::function
        // throws.
        if (c.before) c.before();
        game.Frames(2);
        Velorin::PausePopup* pause = Velorin::PausePopup::ShowAfterAbsence(*game.world, c.away);
        EXPECT_EQ(pause != nullptr, c.shown) << c.what;
        EXPECT_EQ(game.IsShown("Pause"), c.shown) << c.what;
        // Back to a game with nothing on.
        game.Popups()->ReturnAll();
        // The case that calls Stop has no matching call that lets go, so the count is put back by
        // hand; otherwise its request would still hold in the case after it.
        director->pauseRequests = 0;
        if (director->curtain->IsOpened()) director->curtain->Close();
        game.Frames(120);
    }
}

// The menu is the curtain laid over a game that stays paused, so pressing play has to uncover the
// pause popup and not resume the game.
TEST_F(PauseSettingsTest, TheMenuCoversThePausedGameAndItsPlayButtonLeavesThePauseOpen) {
    Velorin::PausePopup::Show(*game.world);
    ASSERT_TRUE(game.WaitPresented("Pause"));
    ASSERT_TRUE(game.Tap("Pause/Form/Menu"));
    Framework::Curtain* curtain = game.Director()->curtain.Get();
    EXPECT_TRUE(curtain->IsOpened());
    EXPECT_TRUE(curtain->fromPause);
    // Called directly because Tap finds its targets only under the popups' pool, and the curtain
    // is taken from the director.
    curtain->OnPlayButtonClick();
    game.Frames(60);
    EXPECT_TRUE(game.IsShown("Pause")) << "the pause is still there under the cover";
    EXPECT_EQ(game.world->time().timeScale, 0);
}

// Taps each of the six switches once on a fresh profile, then looks at all the places a change has
// to reach: the profile, the mixer, the events, the icons and, after a restart, the saved file.
TEST_F(PauseSettingsTest, EachSwitchChangesItsSettingAtOnceAndTheSettingsAreKeptAcrossARestart) {
    Velorin::ProfileSettings* settings = Velorin::ProfileSettings::Of(*game.world);
    ASSERT_TRUE(settings);
    // One counter for each event, so that an event raised twice, or by another switch, shows up as
    // a number other than 1.
    int controls = 0, stick = 0, bloom = 0;
    settings->ControlsSideChanged.Subscribe([&] { ++controls; });
    settings->StickChanged.Subscribe([&] { ++stick; });
    settings->BloomChanged.Subscribe([&] { ++bloom; });
    ShowSettings();
    EXPECT_EQ(IconOf("Music"), "Music");
    for (const char* button : {"Music", "Sound", "Vibration", "Control", "Stick", "Bloom"}) ASSERT_TRUE(game.Tap(std::string("Settings/Form/") + button));

    Velorin::PlayerProfile& p = Profile();
    EXPECT_FALSE(p.musicOn);
    EXPECT_FALSE(p.soundOn);
    EXPECT_FALSE(p.vibrationOn);
    EXPECT_TRUE(p.turnControlsOnRight);
    EXPECT_FALSE(p.stickOn);
    // The bloom is stored the other way round: switching it off sets sharpOn to true, while
    // switching the music off sets musicOn to false.
    EXPECT_TRUE(p.sharpOn) << "the glow is off";
    EXPECT_EQ(Db("MusicVolume"), Engine::kSilentDb);
    EXPECT_EQ(Db("SoundsVolume"), Engine::kSilentDb);
    EXPECT_EQ((std::vector<int>{controls, stick, bloom}), (std::vector<int>{1, 1, 1})) << "the run's controls hear it";
    EXPECT_EQ(IconOf("Music"), "MusicOff");
    EXPECT_EQ(IconOf("Stick"), "StickOff");
    EXPECT_EQ(IconOf("Bloom"), "BloomOff");
    auto* control = game.Popups()->transform().Find("Settings/Form/Control/Icon");
    // The side is shown by the sign of the icon's horizontal scale, so a positive x stands for the
    // right and there is no second sprite to look for.
    EXPECT_GT(control->localScale().x, 0) << "the controls' sign points right";

    ASSERT_TRUE(game.Tap("Settings/Form/Back"));
    ASSERT_TRUE(game.WaitReturned("Settings"));
    // Clears whatever popup the Back button brought in, so the game is left with none out before
    // it is torn down.
    game.Popups()->ReturnAll();
    game.Frames(60);

    // The world is built again on the same directory, so the values below can only come from what
    // was saved. The objects behind settings and p are gone from here on.
    ASSERT_TRUE(game.Restart());
    Velorin::PlayerProfile& kept = Profile();
    EXPECT_FALSE(kept.musicOn);
    EXPECT_FALSE(kept.soundOn);
    EXPECT_FALSE(kept.vibrationOn);
    EXPECT_TRUE(kept.turnControlsOnRight);
    EXPECT_FALSE(kept.stickOn);
    EXPECT_TRUE(kept.sharpOn);
    EXPECT_EQ(Db("MusicVolume"), Engine::kSilentDb) << "silent from the start";
    EXPECT_EQ(Db("SoundsVolume"), Engine::kSilentDb);
    ShowSettings();
    EXPECT_EQ(IconOf("Music"), "MusicOff");
    EXPECT_EQ(IconOf("Vibration"), "VibrationOff");
}

// Switching the music off overwrites the mixer's level with silence, so the level from before has
// to be remembered. Here it goes from -7.5 to kSilentDb and back to -7.5; a game that simply wrote
// 0 would pass at the default level and fail here.
TEST_F(PauseSettingsTest, MusicBackOnRestoresTheLevelThatWasInEffectNotZeroDecibels) {
    // The mixer made at another level than 0 dB, before the game starts.
    game.beforeStart = [](Engine::World&) { Content::Sounds::Mixer().SetFloat("MusicVolume", -7.5f); };
    // The fixture has already started the game once, before the hook was set. Start runs the hook
    // before it builds the scene, so a restart is needed for it to take effect.
    ASSERT_TRUE(game.Restart());
    ShowSettings();
    ASSERT_TRUE(game.Tap("Settings/Form/Music"));
    EXPECT_EQ(Db("MusicVolume"), Engine::kSilentDb);
    ASSERT_TRUE(game.Tap("Settings/Form/Music"));
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -7.5f);
    // The music is on again at this point, so the level read after the world's objects are
    // destroyed shows what the game leaves behind.
    game.world->DestroyAll();
    game.Frames();
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -7.5f) << "the game leaves the shared mixer as it found it";
    // The mixer outlives this test, so the odd level must not leak into the tests that run after
    // it.
    Content::Sounds::Mixer().SetFloat("MusicVolume", 0);
}

// The time of the last write to the profile's file stands for a save: an equal time means that
// nothing was written in between.
TEST_F(PauseSettingsTest, TheProfileIsSavedOncePerVisitAndOnlyWhenASwitchChanged) {
    auto saved = [&] { return std::filesystem::last_write_time(game.dir / "Player_Main"); };
    // Lets the saves that belong to the start finish before the time to compare with is taken.
    game.Frames(30);
    auto start = saved();
    // Two visits, so that a save made only from the second one on would be noticed too.
    for (int visit = 0; visit < 2; ++visit) {
        ShowSettings();
        ASSERT_TRUE(game.Tap("Settings/Form/Back"));
        ASSERT_TRUE(game.WaitReturned("Settings"));
        game.Popups()->ReturnAll();
        game.Frames(30);
    }
    EXPECT_EQ(saved(), start) << "nothing changed, nothing saved";

    ShowSettings();
    ASSERT_TRUE(game.Tap("Settings/Form/Stick"));
    game.Frames(10);
    EXPECT_EQ(saved(), start) << "not while the popup is out";
    ASSERT_TRUE(game.Tap("Settings/Form/Back"));
    ASSERT_TRUE(game.WaitReturned("Settings"));
    EXPECT_NE(saved(), start) << "saved once it has gone";
}

// Vibration starts on, so the first tap turns it off and must stay silent, and the second turns it
// on and gives one pulse. The count comes from the fake device and the length and strength from
// the log.
TEST_F(PauseSettingsTest, TurningVibrationOnPulsesOnceAndOnlyAnAllowedPulseIsFelt) {
    ShowSettings();
    Engine::LogCapture log;
    ASSERT_TRUE(game.Tap("Settings/Form/Vibration"));
    EXPECT_EQ(game.vibration.pulses(), 0) << "turned off: nothing";
    ASSERT_TRUE(game.Tap("Settings/Form/Vibration"));
    EXPECT_EQ(game.vibration.pulses(), 1);
    EXPECT_TRUE(log.Contains("[Vibration] 30 ms, amplitude 50"));
}

// Goes from the pause to the settings, on to the languages and back to the settings. Starting from
// the pause matters: the settings then have a popup to go back to, and leaving for the languages
// must not bring it in.
TEST_F(PauseSettingsTest, TheLanguageButtonLeadsToTheLanguagesAndBackWithoutThePause) {
    Velorin::PausePopup::Show(*game.world);
    ASSERT_TRUE(game.WaitPresented("Pause"));
    ASSERT_TRUE(game.Tap("Pause/Form/Settings"));
    ASSERT_TRUE(game.WaitPresented("Settings"));
    ASSERT_TRUE(game.Tap("Settings/Form/Language"));
    ASSERT_TRUE(game.WaitPresented("Languages"));
    EXPECT_TRUE(game.WaitReturned("Settings"));
    EXPECT_FALSE(game.IsShown("Pause")) << "leaving for the languages does not go back to the pause";
    ASSERT_TRUE(game.Tap("Languages/Form/Back"));
    ASSERT_TRUE(game.WaitPresented("Settings")) << "the settings come back after the languages";
    EXPECT_FALSE(game.IsShown("Pause"));
    EXPECT_EQ(game.world->time().timeScale, 0) << "paused all along";
}

// The first visit has no account and hides the id, the second copies it, and the third checks that
// the copied sign did not stick to a popup that is used again.
TEST_F(PauseSettingsTest, TheIdIsCopiedAndTheCopySignComesBackOnTheNextVisit) {
    ShowSettings();
    EXPECT_FALSE(game.Popups()->transform().Find("Settings/Form/PlayerId")->gameObject().activeSelf()) << "no account, no id";
    ASSERT_TRUE(game.Tap("Settings/Form/Back"));
    ASSERT_TRUE(game.WaitReturned("Settings"));
    game.Popups()->ReturnAll();
    // The sign-in is answered through the main thread's queue, so it takes some frames until the
    // player carries the id.
    game.auth->SignInAnonymously({});
    game.Frames(4);
    ASSERT_EQ(game.Player()->Id.value_or(""), "uid-me");

    Velorin::SettingsPopup* settings = ShowSettings();
    EXPECT_EQ(game.Text("Settings/Form/PlayerId/Id"), "uid-me");
    // Read before the tap, which changes the colour; the last visit is compared with this value.
    const Engine::Color tapColor = settings->tapToCopyLabel->color;
    ASSERT_TRUE(game.Tap("Settings/Form/PlayerId"));
    EXPECT_EQ(game.clipboard.GetText(), "uid-me");
    EXPECT_EQ(game.Text("Settings/Form/PlayerId/TapToCopy"), "Copied!");
    EXPECT_EQ(settings->tapToCopyLabel->color, settings->copiedColor);

    ASSERT_TRUE(game.Tap("Settings/Form/Back"));
    ASSERT_TRUE(game.WaitReturned("Settings"));
    game.Popups()->ReturnAll();
    // The result is not taken because the colour below is read through the pointer from the visit
    // before, which relies on the pool handing out the same popup again.
    ShowSettings();
    EXPECT_EQ(game.Text("Settings/Form/PlayerId/TapToCopy"), "Tap to copy");
    EXPECT_EQ(settings->tapToCopyLabel->color, tapColor);
}

// The button and the spinner swap places: exactly one of them is active at each step, and both
// ways a link can end have to bring the button back.
TEST_F(PauseSettingsTest, TheLinkButtonWaitsBehindASpinnerUntilTheLinkEnds) {
    game.auth->SignInAnonymously({});
    game.Frames(4);
    ShowSettings();
    auto* link = game.Popups()->transform().Find("Settings")->gameObject().GetComponentInChildren<Velorin::GoogleSync>(true);
    ASSERT_TRUE(link);
    Engine::GameObject& button = game.Popups()->transform().Find("Settings/Form/ForAuthed/Sync")->gameObject();
    Engine::GameObject& spinner = game.Popups()->transform().Find("Settings/Form/ForAuthed/Spinner")->gameObject();
    EXPECT_TRUE(game.Popups()->transform().Find("Settings/Form/ForAuthed")->gameObject().activeSelf()) << "signed in";
    EXPECT_EQ(game.Text("Settings/Form/ForAuthed/Sync/Caption"), "Sync") << "not linked";
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(spinner.activeSelf());
    // The events are raised by hand, so both endings are played without a sign-in. The second
    // round also shows that a link can be started again after one has ended.
    for (Engine::Event<>* end : {&link->Completed, &link->Failed}) {
        link->Started.Invoke();
        EXPECT_FALSE(button.activeSelf());
        EXPECT_TRUE(spinner.activeSelf());
        end->Invoke();
        EXPECT_TRUE(button.activeSelf());
        EXPECT_FALSE(spinner.activeSelf());
    }
    // This machine has no Google sign-in: the link fails at once and the button comes back.
    ASSERT_TRUE(game.Tap("Settings/Form/ForAuthed/Sync"));
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(spinner.activeSelf());
}

// Runs the deletion twice in the same popup, first refused and then accepted. The refusal must
// leave the saved file and the running game alone, and the success must remove the file and the
// user and ask to quit.
TEST_F(PauseSettingsTest, ADeletionThatFailsGivesTheButtonsBackAndOneThatWorksQuitsWithoutTheProfile) {
    game.auth->SignInAnonymously({});
    game.Frames(4);
    ShowSettings();
    ASSERT_TRUE(game.Tap("Settings/Form/Delete"));
    ASSERT_TRUE(game.WaitPresented("DeleteProfile"));
    EXPECT_TRUE(game.WaitReturned("Settings"));

    // Queued before the tap, because QueuedFunctions takes its answer at the moment of the call;
    // with an empty queue it would answer with a fault of its own.
    game.functions->answers.push_back(Platform::Answer<std::string>::Fault("offline"));
    ASSERT_TRUE(game.Tap("DeleteProfile/Form/Yes"));
    EXPECT_EQ(game.functions->calls, std::vector<std::string>{"deletePlayer"});
    game.Frames(4);
    EXPECT_EQ(game.Text("DeleteProfile/Form/Message"), "The profile could not be deleted. Check your connection and try again.");
    EXPECT_TRUE(game.Popups()->transform().Find("DeleteProfile/Form/Yes")->gameObject().GetComponent<Framework::Button>()->Interactable());
    EXPECT_FALSE(game.world->application().quitRequested);
    EXPECT_TRUE(std::filesystem::exists(game.dir / "Player_Main"));

    game.functions->answers.push_back(Platform::Answer<std::string>::Ok("{}"));
    ASSERT_TRUE(game.Tap("DeleteProfile/Form/Yes"));
    EXPECT_FALSE(game.Popups()->transform().Find("DeleteProfile/Form/Yes")->gameObject().GetComponent<Framework::Button>()->Interactable())
        << "no second deletion while the first goes on";
    // The answer and the steps that follow it need frames beyond the ones Tap has already run.
    game.Frames(6);
    EXPECT_TRUE(game.world->application().quitRequested);
    EXPECT_FALSE(std::filesystem::exists(game.dir / "Player_Main"));
    EXPECT_FALSE(game.auth->CurrentUser());
}

// Refusing must have no effect beyond the popups: no call reaches the backend and the saved file
// stays.
TEST_F(PauseSettingsTest, KeepingTheProfileGoesBackToTheSettings) {
    ShowSettings();
    ASSERT_TRUE(game.Tap("Settings/Form/Delete"));
    ASSERT_TRUE(game.WaitPresented("DeleteProfile"));
    ASSERT_TRUE(game.Tap("DeleteProfile/Form/No"));
    ASSERT_TRUE(game.WaitPresented("Settings"));
    EXPECT_TRUE(game.functions->calls.empty());
    EXPECT_TRUE(std::filesystem::exists(game.dir / "Player_Main"));
}

}  // namespace

/*
 * Builds the game's start-up objects over embedded cloud services and checks how App reacts to
 * them. Build creates the objects below an inactive root and activates it last, so they wake fully
 * configured. AddPopups has to come after it, because it hangs the popup pool on the director that
 * Build made. The tests then step the world or invoke the director's events by hand, and read the
 * result from the pool, the log and the application's flags.
 */
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/engine.h"
#include "framework/build.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/app.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"

namespace {

// The world is declared first because the embedded services take its main thread. They are
// destroyed before it, so the destructor takes the cloud out of the world while all of them still
// exist.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        cloud.database = &database;
        cloud.auth = &auth;
        cloud.remoteConfig = &remoteConfig;
        world.SetService(&cloud);
        // Neither editor nor mobile, so the frame rates expected below are the desktop pair that
        // Build sets.
        world.application().isEditor = false;
        world.application().isMobilePlatform = false;
        world.application().deviceName = "tester-phone";
    }
    ~AppTest() override { world.ClearService(&cloud); }

    Velorin::App* Build(std::vector<std::string> developerDevices) {
        Engine::GameObject* root = world.CreateObject("Main", nullptr, false);
        // The method hides the component of the same name inside this class, hence the leading
        // colons.
        auto* build = world.CreateObject("Build", &root->transform())->AddComponent<::Build>();
        build->developerDeviceNames = std::move(developerDevices);
        // The version handler is measured against this number: 5 is accepted, while 6 and 7 are
        // refused.
        build->updateVersion = 5;
        app = world.CreateObject("App", &root->transform())->AddComponent<Velorin::App>();
        app->desktopTargetFPS = {30, 60};
        director = world.CreateObject("Director", &root->transform())->AddComponent<Framework::Director>();
        world.CreateObject("Curtain", &root->transform())->AddComponent<Framework::Curtain>();
        root->SetActive(true);
        return app;
    }

    Engine::World world;
    Platform::EmbeddedDatabase database{world.mainThread()};
    Platform::EmbeddedAuth auth{world.mainThread()};
    Platform::EmbeddedRemoteConfig remoteConfig{world.mainThread()};
    Platform::CloudApp cloud;
    // The pool "Popups" of the "System" scene with the three popups App shows.
    Framework::Pool* AddPopups() {
        // Needs Build to have run, since director is null before that. The pool stays inactive
        // until its three families are listed.
        auto* poolGo = world.CreateObject("Popups", nullptr, false);
        auto* pool = poolGo->AddComponent<Framework::Pool>();
        for (const char* name : {"NoServerConnection", "Update", "GDPRCompliance"})
            pool->objectsConfigs.push_back({name, &popup, 1, false, "Self", false});
        poolGo->SetActive(true);
        // App finds the pool by two names, the scene "System" and the object "Popups" in it, so
        // both have to match exactly.
        director->scenes.emplace_back("System", std::make_unique<Framework::Director::Scene>());
        director->scenes.back().second->SetObject("Popups", poolGo);
        // A frame passes before the events are invoked, so that start-up is behind the objects.
        world.Step(1.0 / 60);
        return pool;
    }

    // One template serves all three popups. It carries a PopupGear because the answer to the
    // consent popup is set on that component.
    Engine::Template popup{"Popup", false, [](Engine::GameObject& go) { go.AddComponent<Framework::PopupGear>(); }};
    Velorin::App* app = nullptr;
    Framework::Director* director = nullptr;
};

TEST_F(AppTest, MaximumFrameRateRequestsAreCountedAndNeverGoBelowZero) {
    Build({});
    EXPECT_EQ(app->maxFRRequests, 1) << "the request made at creation";
    EXPECT_EQ(world.application().targetFrameRate, 60);
    app->ReleaseMaxFR();
    EXPECT_EQ(world.application().targetFrameRate, 30);
    Engine::LogCapture log;
    // The count is already 0 here. It has to stay there: if it fell to -1, the next request would
    // bring it to 0 and the rate would remain at 30 instead of going to 60.
    app->ReleaseMaxFR();
    EXPECT_TRUE(log.ContainsError("maxFRRequests < 0"));
    EXPECT_EQ(app->maxFRRequests, 0);
    EXPECT_EQ(world.application().targetFrameRate, 30);
    app->RequestMaxFR();
    EXPECT_EQ(world.application().targetFrameRate, 60);
}

TEST_F(AppTest, DevelopmentDevicesGetTheRemoteConfigurationDefaults) {
    Engine::LogCapture log;
    Build({"tester-phone"});
    EXPECT_TRUE(app->IsDevelopment());
    // The fetch is answered in later frames, so its log lines and the values are looked at after
    // two of them.
    world.Step(1.0 / 60, 2);
    EXPECT_TRUE(remoteConfig.GetBoolean("turn_controls_on_right"));
    EXPECT_TRUE(remoteConfig.GetBoolean("plasma_earned_wave_enabled"));
    // An absent key reads false as well, so it is the two true values above that prove the
    // defaults arrived.
    EXPECT_FALSE(remoteConfig.GetBoolean("stick_enabled"));
    EXPECT_EQ(remoteConfig.settings().minimumFetchIntervalMs, 0u);
    EXPECT_TRUE(log.Contains("[Cloud] remoteConfig.Fetch completed"));
    EXPECT_FALSE(log.Contains("[Cloud] remoteConfig.Fetch faulted"));
}

TEST_F(AppTest, OtherDevicesGetNoDefaultsAndAFailedFetchIsLoggedAsBoth) {
    // Set before Build, because App starts its fetch during start-up.
    remoteConfig.SetFetchFails(true);
    Engine::LogCapture log;
    Build({"someone-else"});
    EXPECT_FALSE(app->IsDevelopment());
    world.Step(1.0 / 60, 2);
    EXPECT_FALSE(remoteConfig.GetBoolean("turn_controls_on_right")) << "absent keys read false";
    EXPECT_TRUE(log.ContainsError("[Cloud] remoteConfig.Fetch faulted"));
    // The completed line is written however the fetch ends, so it alone does not mean success; the
    // faulted line tells the two apart.
    EXPECT_TRUE(log.Contains("[Cloud] remoteConfig.Fetch completed"));
    // App puts this handler in place. It is checked before it is called, as an empty one could not
    // be.
    ASSERT_TRUE(director->UpdateVersionLoaded);
    EXPECT_TRUE(director->UpdateVersionLoaded(5));
    EXPECT_FALSE(director->UpdateVersionLoaded(6));
}

TEST_F(AppTest, TheStartUpTransitionStartsAfterTheLogo) {
    Engine::LogCapture log;
    Build({});
    // Five frames are about 0.08 s, still within the logo. The 90 that follow bring the total to
    // about 1.6 s, after which the transition has begun.
    world.Step(1.0 / 60, 5);
    EXPECT_FALSE(log.Contains("[Director] Scenes transition."));
    world.Step(1.0 / 60, 90);
    EXPECT_TRUE(log.Contains("[Director] Scenes transition. unload: , load: System: True, Core: False, fast: "));
}

TEST_F(AppTest, ConnectionAndUpdateEventsShowTheirPopups) {
    Build({});
    Framework::Pool* pool = AddPopups();

    director->ConnectionFailed.Invoke();
    EXPECT_TRUE(pool->IsGot("NoServerConnection"));
    // Cleared first, so that the flag read below can only have been raised by the popup's return.
    world.application().reloadRequested = false;
    director->ConnectionRestored.Invoke();
    EXPECT_FALSE(pool->IsGot("NoServerConnection"));
    EXPECT_TRUE(world.application().reloadRequested) << "giving the popup back reloads the start-up scene";
    world.application().reloadRequested = false;

    // The handler both answers and acts: the matching version returns true and leaves the popup
    // alone, while 7 returns false and takes it from the pool.
    EXPECT_TRUE(director->UpdateVersionLoaded(5));
    EXPECT_FALSE(pool->IsGot("Update"));
    EXPECT_FALSE(director->UpdateVersionLoaded(7));
    EXPECT_TRUE(pool->IsGot("Update"));
    director->PermissionForSignInWaited.Invoke();
    EXPECT_TRUE(pool->IsGot("GDPRCompliance"));
}

TEST_F(AppTest, RefusingConsentQuitsTheGame) {
    Build({});
    Framework::Pool* pool = AddPopups();
    using Result = Framework::PopupGear::Result;
    for (auto [answer, quits] : {std::pair{Result::Agree, false}, {Result::Disagree, true}, {Result::Close, true}}) {
        // Cleared in each round, or the quit of one answer would be read as the result of the
        // next.
        world.application().quitRequested = false;
        director->PermissionForSignInWaited.Invoke();
        ASSERT_TRUE(pool->IsGot("GDPRCompliance"));
        // The pool makes one instance per family, so the front of the list is the popup that the
        // event has just taken.
        auto* gear = pool->familyByName.at("GDPRCompliance").list.front()->go->GetComponent<Framework::PopupGear>();
        // The result is set before the popup closes, since closing is the moment at which App acts
        // on it.
        gear->SetResult(answer);
        gear->Close(true);
        EXPECT_EQ(world.application().quitRequested, quits) << static_cast<int>(answer);
        // Gives the popup back so that the next round starts with it in the pool.
        pool->ReturnAll();
    }
    world.application().quitRequested = false;
}

TEST_F(AppTest, WithoutAPopupsPoolTheHandlersSaySo) {
    Build({});
    // The start-up frame runs before the capture begins, so the error found below comes from the
    // event.
    world.Step(1.0 / 60);
    Engine::LogCapture log;
    director->ConnectionFailed.Invoke();
    EXPECT_TRUE(log.ContainsError("[App] No pool \"Popups\""));
}

}  // namespace

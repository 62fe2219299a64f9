/*
 * Brings the game up and reacts to its connection. Awake settles development mode and the
 * frame-rate target; Start then begins the remote-config fetch, hooks the director and launches
 * two routines, one driving the scene transitions and one pinging the backend until it answers.
 * The popups come from the director's "Popups" pool, which is looked up at the moment of need.
 * Callbacks can outlive a director, so it is held by handle and tested again in each of them.
 */
#include "game/app.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/remote_config.h"

namespace Velorin {

// Development mode has to be settled here, because SetupRemoteConfig reads it from Start.
void App::Awake() {
    Build* settings = world().FindObjectOfType<Build>(true);
    Engine::Application& application = world().application();
    bool developerDevice = false;
    if (settings) {
        const auto& names = settings->developerDeviceNames;
        developerDevice = std::find(names.begin(), names.end(), application.deviceName) != names.end();
    }
    // development is false by default, so this toggle turns it on and shows the button and the
    // frame counter. On other devices neither object is touched.
    if (application.isEditor || developerDevice) ToggleDevelopmentButton();
    application.multiTouchEnabled = true;
    // One standing request: the count starts at 1, so a mobile build aims for 60 rather than 30,
    // and balanced pairs of RequestMaxFR and ReleaseMaxFR come back to 1.
    maxFRRequests += 1;
    UpdateTargetFR();
    UpdateTargetFR();
    application.runInBackground = false;
    application.highBackgroundLoadingPriority = true;
    build = settings;
}

void App::Start() {
    SetupRemoteConfig();
    if (Framework::Director* director = Framework::Director::Of(world())) SubscribeDirector(*director);
    if (Platform::CloudApp* cloud = Platform::CloudApp::Of(world()); cloud && cloud->auth)
        (void)cloud->auth->CurrentUser();
    StartRoutine(DelayedTransition());
    StartRoutine(ConnectionProbe());
}

void App::OnDestroy() {
    // The handle gives null when the director went first, and then there is nothing to unhook.
    if (Framework::Director* director = subscribed_.Get()) {
        director->ConnectionFailed.UnsubscribeOwner(this);
        director->ConnectionRestored.UnsubscribeOwner(this);
        director->PermissionForSignInWaited.UnsubscribeOwner(this);
        // A single slot, not an event with owners, so it is emptied by hand; its lambda captures
        // this and must not outlive the component.
        director->UpdateVersionLoaded = nullptr;
    }
}

void App::SetupRemoteConfig() {
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    Platform::RemoteConfig* config = cloud ? cloud->remoteConfig : nullptr;
    if (!config) {
        Engine::Log::Error("[Cloud] remoteConfig is not available");
        return;
    }
    // Settings and defaults are put in before the fetch starts, and only in development.
    if (development) {
        config->SetConfigSettings(Platform::RemoteConfigSettings{0, 0});
        config->SetDefaults({
            {"plasma_earned_wave_enabled", "true"},
            {"blue_space_enabled", "false"},
            {"stick_enabled", "false"},
            {"turn_controls_on_right", "true"},
            {"stick_everytime_new", "false"},
            {"sea_stick_everytime_new", "false"},
        });
    }
    // Captures nothing, so an answer arriving after this component has gone is harmless to it.
    // "Completed" means answered: it is logged after a fault too.
    config->FetchAndActivate([](const Platform::Answer<bool>& answer) {
        if (answer.IsFaulted()) Engine::Log::Error("[Cloud] remoteConfig.Fetch faulted");
        Engine::Log::Info("[Cloud] remoteConfig.Fetch completed");
    });
}

namespace {
// Looked up on each call, since the pool comes with a scene loaded later. May return null, after
// logging, so callers test the result.
Framework::Pool* Popups(const Engine::World& world) {
    Framework::Director* director = Framework::Director::Of(world);
    auto* pool = director ? director->Get<Framework::Pool>("Popups") : nullptr;
    if (!pool) Engine::Log::Error("[App] No pool \"Popups\"");
    return pool;
}
}  // namespace

void App::SubscribeDirector(Framework::Director& director) {
    // Remembered so that OnDestroy unhooks from this same director.
    subscribed_ = &director;
    // The handlers are this component's (dropped in OnDestroy); the application lives as long as the world.
    Engine::Application* application = &world().application();
    director.ConnectionFailed.Subscribe(
        [this, application] {
            Engine::Log::Warning("[App] No server connection");
            Framework::Pool* popups = Popups(world());
            Engine::GameObject* popup = popups ? popups->Get("NoServerConnection") : nullptr;
            auto* poolable = popup ? popup->GetComponent<Framework::Poolable>() : nullptr;
            // Runs when the popup goes back to its pool, and needs only the application, not this
            // component.
            auto reload = [application](Framework::Poolable*) { application->ReloadStartupScene(); };
            if (poolable) poolable->Returned.Subscribe(reload);
        },
        this);
    director.ConnectionRestored.Subscribe(
        [this] {
            // Before the "System" scene there is no pool, and no popup to give back.
            Framework::Director* d = Framework::Director::Of(world());
            // Asks the director directly instead of through Popups(), which would log an error for
            // a pool that may rightly be missing here.
            if (Framework::Pool* popups = d ? d->Get<Framework::Pool>("Popups") : nullptr)
                popups->ReturnAll("NoServerConnection");
        },
        this);
    // Tells the director whether this build is recent enough. With updateVersion 12, an online 12
    // gives true, while 13 shows "Update" and gives false; a missing build counts as outdated.
    director.UpdateVersionLoaded = [this](int64_t onlineVersion) {
        bool current = build && build->updateVersion >= onlineVersion;
        if (!current)
            if (Framework::Pool* popups = Popups(world())) popups->Get("Update");
        return current;
    };
    director.PermissionForSignInWaited.Subscribe(
        [this, application] {
            Framework::Pool* popups = Popups(world());
            auto* gear = popups ? popups->Get<Framework::PopupGear>("GDPRCompliance") : nullptr;
            if (!gear) return;
            // Without consent the game cannot go on.
            gear->Closed.Subscribe([application](Framework::PopupGear*, Framework::PopupGear::Result result) {
                if (result != Framework::PopupGear::Result::Agree) application->Quit();
            });
        },
        this);
}

// A chain of callbacks: a short wait, the logo effect, the transition that names "System", and
// from its callback the one that loads "Core".
Engine::Routine App::DelayedTransition() {
    co_await Engine::Seconds{0.1};
    Framework::Director* director = Framework::Director::Of(world());
    Framework::Curtain* curtain = director ? director->curtain.Get() : nullptr;
    if (!curtain || !director) {
        Engine::Log::Error("[App] The start-up scene has no curtain or no director");
        co_return;
    }
    // The curtain calls back later: the director is held by handle.
    curtain->LogoEffect([director = Engine::Handle<Framework::Director>(director)] {
        if (!director) return;
        using Stage = Framework::Director::Stage;
        director->ScenesTransition(
            std::nullopt, Stage{{"System", true}, {"Core", false}}, std::nullopt, false, std::nullopt, true,
            [director] {
                if (!director) return;
                director->ScenesTransition(std::nullopt, std::nullopt, Stage{{"Core", true}}, true, std::nullopt, true,
                                           {}, false, true);
            },
            true, true);
    });
}

Engine::Routine App::ConnectionProbe() {
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    Framework::Director* director = Framework::Director::Of(world());
    // Without a backend to ask or a director to report to, the watchdog is not even started.
    if (!cloud || !cloud->health || !director) co_return;
    Engine::Handle<Framework::Director> watchdog(director);
    director->StartConnectionCheck();
    // reported outlives the rounds, so a long outage logs one warning and one recovery, not a line
    // per ping.
    for (bool reported = false;;) {
        // Shared with the answer, which may come after this routine has gone.
        auto answer = std::make_shared<std::optional<Platform::Answer<Platform::Unit>>>();
        cloud->health->Ping([answer](const Platform::Answer<Platform::Unit>& a) { *answer = a; });
        // No time limit of its own: a ping that stays unanswered is left to the director's
        // watchdog.
        co_await Engine::Until{[answer] { return answer->has_value(); }};
        if ((*answer)->Succeeded()) {
            // The first success ends both the watchdog and this routine. The handle is tested
            // because the director may have gone during the waits.
            if (watchdog) watchdog->StopConnectionCheck();
            if (reported) Engine::Log::Info("[Cloud] The backend answers again");
            co_return;
        }
        if (!reported) Engine::Log::Warning("[Cloud] The backend does not answer: " + (*answer)->error);
        reported = true;
        // Spaces out the retries when the backend fails at once.
        co_await Engine::RealSeconds{1};
    }
}

void App::ToggleDevelopmentButton() {
    development = !development;
    if (developmentButton) developmentButton->SetActive(development);
    if (fpsCounterGo) fpsCounterGo->SetActive(development);
}

void App::UpdateTargetFR() {
    Engine::Application& application = world().application();
    bool desktop = application.isEditor || !application.isMobilePlatform;
    Engine::Vector2 pair = desktop ? desktopTargetFPS : mobileTargetFPS;
    // Any count from 1 up gives the maximum (y), so overlapping requests do not add up; only the
    // last release falls back to x.
    application.targetFrameRate = static_cast<int>(maxFRRequests >= 1 ? pair.y : pair.x);
}

void App::RequestMaxFR() {
    maxFRRequests += 1;
    UpdateTargetFR();
}

// Pairs with RequestMaxFR. A release too many takes 0 to -1, which is logged and put back to 0;
// the target needs no second update, as both counts select x.
void App::ReleaseMaxFR() {
    maxFRRequests -= 1;
    UpdateTargetFR();
    if (maxFRRequests < 0) {
        Engine::Log::Error("maxFRRequests < 0");
        maxFRRequests = 0;
    }
}

}  // namespace Velorin

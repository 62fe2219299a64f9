// What follows a run until the next one starts: the result popup with the run reported to the player,
// the restart behind the curtain in which the lives pace the interstitial advert, and the pause popup
// for a player who comes back after a long absence.
#include <chrono>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/curtain.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_data.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/interstitial_pacing.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/screens/pause_popup.h"
#include "game/screens/victory_popup.h"
#include "platform/device_clock.h"

namespace Velorin {

void Core::Defeat() {
    if (Framework::Pool* m = messages.Get()) m->ReturnAll();
    ShowVictoryPopup();
}

void Core::ShowVictoryPopup() {
    const int32_t score = rocketTask ? rocketTask->score : 0;
    const float time = rocketTask ? rocketTask->time : 0;
    Framework::Pool* pool = popups.Get();
    VictoryPopup* popup = pool ? pool->Get<VictoryPopup>("Victory") : nullptr;
    victoryPopup = PopupShowing<VictoryPopup>(popup);
    if (popup)
        popup->Init(score, time);
    else
        Engine::Log::Error(
            Engine::Format("[Core] No result popup; the run ends with {0} plasma in {1} s", score, time));

    // Every answer reaches the popup of this showing only: one that comes later is dropped.
    PopupShowing<VictoryPopup> showing = victoryPopup;
    auto to = [showing](auto handler) {
        return [showing, handler](auto... args) {
            if (VictoryPopup* v = showing.Get()) (v->*handler)(args...);
        };
    };
    if (Player* p = player.Get()) {
        std::shared_ptr<Data::PlayerData> record = p->GetData();  // the one in force: it may have been replaced
        p->CompleteMission(
            score, time, to(&VictoryPopup::OnMissionBetterResult), record && record->compete,
            to(&VictoryPopup::OnGlobalRatingCompleted), to(&VictoryPopup::OnLocalRatingCompleted),
            to(&VictoryPopup::OnDailyRatingCompleted), to(&VictoryPopup::OnGlobalRatingFaulted),
            to(&VictoryPopup::OnLocalRatingFaulted), to(&VictoryPopup::OnDailyRatingFaulted));
    } else {
        Engine::Log::Error("[Core] No player to report the run to");
    }

    if (!popup || !popup->Gear) {
        StopRoutine(afterResult_);
        if (gameObject().activeInHierarchy()) afterResult_ = StartRoutine(AfterResult_Routine());
        return;
    }
    // For this showing only: a gear closed without dropping its subscribers keeps them for the next one.
    Engine::Handle<Core> self = this;
    popup->Gear->Closed.Subscribe([self, showing](Framework::PopupGear*, Framework::PopupGear::Result) {
        Core* c = self.Get();
        if (c && showing.Get()) c->RestartWithCurtain();
    });
}

Engine::Routine Core::AfterResult_Routine() {
    co_await Engine::RealSeconds{2};
    RestartWithCurtain();
}

void Core::RestartWithCurtain() {
    Player* p = player.Get();
    const int32_t lifes = p ? p->GetLifesCount() : 0;
    const bool needShowAds = p && PaceInterstitial(*p, advertiser.Get());
    Engine::Log::Info(Engine::Format("[Core] Between runs: {0} lives before, {1} now; {2}", lifes,
                                     p ? p->GetLifesCount() : 0,
                                     needShowAds ? "an advert first" : "no advert"));
    Framework::Curtain* c = curtain.Get();
    // A curtain on its way in would not answer: the run then starts without it.
    if (!c || c->CurState == Framework::Curtain::State::In) {
        Curtain_Opened(needShowAds);
        return;
    }
    Engine::Handle<Core> self = this;
    c->Open(true, std::nullopt, false, [self, needShowAds] {
        if (Core* core = self.Get()) core->Curtain_Opened(needShowAds);
    });
}

void Core::Curtain_Opened(bool needShowAds) {
    Advertiser* ads = advertiser.Get();
    // Readiness is asked again: an advert that went meanwhile would never report its close.
    if (!needShowAds || !ads || !ads->IsInterstitialReady()) {
        adsWasShown = false;
        Restart(false);
        CloseCurtain(false);
        return;
    }
    Engine::Handle<Core> self = this;
    ads->ShowInterstitial({}, [self] {
        Core* core = self.Get();
        if (!core) return;
        core->adsWasShown = true;
        core->Restart(false);
        core->CloseCurtain(true);
    });
}

void Core::CloseCurtain(bool refillLifes) {
    Engine::Handle<Player> held = player;
    auto closed = [held, refillLifes] {
        Player* p = held.Get();
        if (!refillLifes || !p) return;
        p->RefillLifes();
        Engine::Log::Info("[Core] The lives are refilled after the advert");
    };
    Framework::Curtain* c = curtain.Get();
    if (c && c->IsOpened())
        c->Close(closed);
    else
        closed();
}

void Core::RestartFromPause() {
    StopRunRoutines();
    RestartWithCurtain();
}

void Core::LoadAdvertIfNeeded() {
    Player* p = player.Get();
    if (p && p->IsAdsRemoved()) return;
    if (Advertiser* ads = advertiser.Get()) ads->LoadIfNeeded();
}

// --- the application's pause and resume ---

namespace {
int64_t WallClockMicros(const Engine::World& world) {
    if (const Platform::DeviceClock* clock = Platform::DeviceClock::Of(world)) return clock->UtcNowMicros();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

void Core::FollowApplicationFocus() {
    const bool focused = world().application().hasFocus;
    if (focused == applicationFocused_) return;
    applicationFocused_ = focused;
    OnApplicationPause(!focused);
}

void Core::OnApplicationPause(bool paused) {
    if (paused) {
        wasPaused = WallClockMicros(world());
        return;
    }
    const double away = static_cast<double>(WallClockMicros(world()) - wasPaused) / 1e6;
    PausePopup::ShowAfterAbsence(world(), away);
}

}  // namespace Velorin

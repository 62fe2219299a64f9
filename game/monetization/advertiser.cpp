/*
 * Carries advert reports from the service's thread to the game's callbacks. A show call stores its
 * callbacks and opens the advert; the Listener turns what happens next into atomic flags, and
 * Update takes those flags, asks for new loads and runs the stored callbacks. The two threads meet
 * only in the shared Flags, so a new kind of report needs a flag there and a step in Update or
 * Deliver. Until Start has made the adverts, the readiness checks answer false and the show calls
 * open nothing.
 */
#include "game/monetization/advertiser.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/build.h"
#include "platform/ads/ad_service.h"

namespace Velorin {

// One advert's reports, on the service's thread: a log line and a flag, nothing of the world.
class Advertiser::Listener : public Platform::AdListener {
public:
    Listener(std::shared_ptr<Flags> flags, bool rewarded) : flags_(std::move(flags)), rewarded_(rewarded) {}

    void OnAdLoaded() override { Note("OnAdLoaded"); }
    void OnAdFailedToLoad(const Platform::AdError&) override {
        Note("OnAdFailedToLoad");
    }  // the load check retries
    void OnAdOpening() override {
        Note("OnAdOpening");
        (rewarded_ ? flags_->rewardedOpen : flags_->interstitialOpen) = true;
    }
    // Update takes these flags one by one, so a frame that falls between two of the stores finds
    // the remaining ones on its next pass.
    void OnAdClosed() override {
        Note("OnAdClosed");
        if (rewarded_) {
            flags_->rewardedOpen = false;
            flags_->rewardedClosed_Needed = true;
            flags_->rewardedReload = true;
        } else {
            flags_->interstitialOpen = false;
            flags_->interstitialClosed_Needed = true;
            flags_->interstitialReload = true;
        }
    }
    void OnAdFailedToShow(const Platform::AdError&) override {
        Note("OnAdFailedToShow");
        // No reload is flagged for a rewarded advert here: LoadIfNeeded asks for it again once it
        // no longer counts as loaded.
        if (rewarded_) return;
        // The run waits behind the curtain for the interstitial's close: one that cannot show is over.
        flags_->interstitialOpen = false;
        flags_->interstitialClosed_Needed = true;
        flags_->interstitialReload = true;
    }
    void OnAdDidRecordImpression() override {
        if (rewarded_) Note("OnAdDidRecordImpression");
    }
    void OnAdRewarded(const Platform::AdReward&) override {
        if (!rewarded_) return;
        Note("OnAdRewarded");
        flags_->rewardedRewarded_Needed = true;
    }
    void OnPaidEvent(const Platform::AdValue&) override {
        // Only the interstitial has a paid callback, so the same report from a rewarded advert is
        // dropped.
        if (rewarded_) return;
        Note("OnPaidEvent");
        flags_->interstitialPaid_Needed = true;
    }

private:
    void Note(const char* report) const {
        Engine::Log::Info(std::string("[Advertiser] ") + (rewarded_ ? "Rewarded_" : "Interstitial_") +
                          report);
    }

    std::shared_ptr<Flags> flags_;
    bool rewarded_;
};

// Both are defined here, where the advert's full type is included: the header only
// forward-declares it, and the unique_ptr members need the whole type to delete it.
Advertiser::Advertiser() = default;
Advertiser::~Advertiser() = default;

Advertiser* Advertiser::Find(const Engine::World& world) {
    return world.FindObjectOfType<Advertiser>(true);
}

bool Advertiser::OnDeveloperDevice() const {
    const Build* build = world().FindObjectOfType<Build>(true);
    // Without a Build object the device counts as an ordinary one and keeps the ad units from the
    // editor settings.
    if (!build) return false;
    const auto& names = build->developerDeviceNames;
    return std::find(names.begin(), names.end(), world().application().deviceName) != names.end();
}

void Advertiser::Start() {
    if (auto* blocker = blockerGo.Get()) blocker->SetActive(false);
    service_ = Platform::AdService::Of(world());
    // After this return the adverts stay null and no load check runs. A show call would still
    // store its callbacks, but with no listener to raise a flag they would not be called.
    if (!service_) {
        Engine::Log::Error("[Advertiser] There is no advertising service: no adverts are shown");
        return;
    }
    // This has to come before CreateAdvert, which takes the ids. The two formats fall back
    // separately: with only the rewarded test id filled in, the interstitial still uses the
    // service's test unit.
    if (OnDeveloperDevice()) {
        Platform::AdUnitIds test = service_->TestUnitIds();
        rewardedAdUnitId = testRewardedAdUnitId.empty() ? test.rewarded : testRewardedAdUnitId;
        interstitialAdUnitId =
            testInterstitialAdUnitId.empty() ? test.interstitial : testInterstitialAdUnitId;
    }
    // The callback captures nothing of this component, so it does not depend on the component
    // still existing when the adapters report.
    service_->Initialize([](const std::vector<Platform::AdapterStatus>& adapters) {
        for (const Platform::AdapterStatus& a : adapters)
            Engine::Log::Info("[Advertiser] Adapter: " + a.name +
                              (a.ready ? " is initialized." : " not ready."));
    });
    for (const std::string& network : service_->MediationNetworks()) service_->SetConsent(network, true);

    rewardedAd = service_->CreateAdvert(Platform::AdFormat::Rewarded, rewardedAdUnitId);
    // The listener is set before the first Load, so the outcome of that load is already reported
    // to it.
    rewardedAd->SetListener(std::make_shared<Listener>(flags, true));
    rewardedAd->Load({});
    interstitialAd = service_->CreateAdvert(Platform::AdFormat::Interstitial, interstitialAdUnitId);
    interstitialAd->SetListener(std::make_shared<Listener>(flags, false));
    interstitialAd->Load({});
    StartRoutine(LoadCheck_Routine());
}

Engine::Routine Advertiser::LoadCheck_Routine() {
    for (;;) {
        // The wait comes first, as Start has just asked for both adverts. A load that fails after
        // 5 s is thus tried again at 20 s, unless a run starts earlier and calls LoadIfNeeded.
        co_await Engine::Seconds{kLoadCheckSeconds};
        LoadIfNeeded();
    }
}

bool Advertiser::IsRewardedReady() const {
    return rewardedAd && rewardedAd->IsLoaded();
}
bool Advertiser::IsInterstitialReady() const {
    return interstitialAd && interstitialAd->IsLoaded();
}

void Advertiser::ShowRewarded(std::function<void()> closed, std::function<void()> rewarded) {
    // Stored before Show, so that even a report that comes at once finds the new callbacks at the
    // next delivery.
    rewardedClosed = std::move(closed);
    rewardedRewarded = std::move(rewarded);
    if (rewardedAd) rewardedAd->Show();
}

void Advertiser::ShowInterstitial(std::function<void()> paid, std::function<void()> closed) {
    interstitialPaid = std::move(paid);
    interstitialClosed = std::move(closed);
    if (interstitialAd) interstitialAd->Show();
}

void Advertiser::LoadIfNeeded() {
    if (!service_ || !service_->HasNetwork()) return;
    if (interstitialAd && !interstitialAd->IsLoaded()) interstitialAd->Load({});
    if (rewardedAd && !rewardedAd->IsLoaded()) rewardedAd->Load({});
}

void Advertiser::Update() {
    if (auto* blocker = blockerGo.Get()) {
        bool open = flags->rewardedOpen || flags->interstitialOpen;
        // Compared first, so SetActive is called when the state changes and not on every frame.
        if (blocker->activeSelf() != open) blocker->SetActive(open);
    }
    // The exchange reads and clears in one step: a close reported just after it raises the flag
    // anew and is handled in the next update, where a separate read and write could wipe it out.
    if (flags->rewardedReload.exchange(false) && rewardedAd) rewardedAd->Load({});
    if (flags->interstitialReload.exchange(false) && interstitialAd) interstitialAd->Load({});
    Deliver();
}

void Advertiser::Deliver() {
    // Each callback may show the next advert, which replaces the callbacks: run a copy.
    auto call = [](std::atomic<bool>& needed, const std::function<void()>& callback) {
        // Cleared before the callback runs, so a report that arrives during the call stays up for
        // a later delivery.
        if (!needed.exchange(false)) return;
        if (std::function<void()> f = callback) f();
    };
    // When the reward and the close are both up in one frame, the reward runs first, whichever was
    // reported first.
    call(flags->rewardedRewarded_Needed, rewardedRewarded);
    call(flags->rewardedClosed_Needed, rewardedClosed);
    call(flags->interstitialClosed_Needed, interstitialClosed);
    call(flags->interstitialPaid_Needed, interstitialPaid);
}

void Advertiser::OnDestroy() {
    // Both listeners are detached before either advert is destroyed, so that destroying them is
    // not reported as a close. Flags still up at this point are not delivered.
    if (rewardedAd) rewardedAd->SetListener(nullptr);
    if (interstitialAd) interstitialAd->SetListener(nullptr);
    rewardedAd.reset();
    interstitialAd.reset();
}

}  // namespace Velorin

#pragma once
// The game's side of the advertising service: one rewarded and one interstitial advert, loaded at start,
// loaded again after each close and checked every 20 s of game time. The service reports on its own
// thread; those reports only set flags here, and the game hears them in this component's next update on
// the main thread: the reward before the close. Found by type (Find); one per game.
//
// Lifecycle:
//   1. Start      test units on a developer device, the service initialized (adapters logged), consent
//                 given to every mediation network, both adverts made and loading, the load check started
//   2. Update     the blocker follows the open advert; closed adverts load again; the flags are delivered
//                 in this order: rewarded rewarded, rewarded closed, interstitial closed, interstitial paid
//   3. OnDestroy  the adverts stop reporting and go
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Platform {
class Advert;
class AdService;
}  // namespace Platform

namespace Velorin {

class Advertiser : public Engine::Component {
public:
    // What the service's reports leave for the next frame. Shared with the listeners, which may outlive
    // this component while a report is being delivered.
    struct Flags {
        std::atomic<bool> rewardedClosed_Needed{false}, rewardedRewarded_Needed{false};
        std::atomic<bool> interstitialClosed_Needed{false}, interstitialPaid_Needed{false};
        // Between opening and closed: the blocker shows while either is set.
        std::atomic<bool> rewardedOpen{false}, interstitialOpen{false};
        // Closed: loaded again on the main thread.
        std::atomic<bool> rewardedReload{false}, interstitialReload{false};
    };
    static constexpr float kLoadCheckSeconds = 20;

    // --- editor settings ---
    std::string rewardedAdUnitId = "emb-rewarded-velorin";
    std::string interstitialAdUnitId = "emb-interstitial-velorin";
    // A developer device's units; empty: the service's public test units.
    std::string testRewardedAdUnitId;
    std::string testInterstitialAdUnitId;
    Engine::Handle<Engine::GameObject> blockerGo;  // full screen, shown while an advert is open

    // --- state ---
    std::unique_ptr<Platform::Advert> rewardedAd, interstitialAd;
    std::function<void()> rewardedClosed, rewardedRewarded, interstitialClosed, interstitialPaid;
    std::shared_ptr<Flags> flags = std::make_shared<Flags>();

    Advertiser();
    ~Advertiser() override;

    // The advertiser of a world, or null.
    static Advertiser* Find(const Engine::World& world);

    bool IsRewardedReady() const;
    bool IsInterstitialReady() const;
    // Keeps the callbacks (replacing the previous ones) and shows the advert; callers check readiness
    // first. A rewarded advert that fails to show calls neither; an interstitial one calls closed.
    void ShowRewarded(std::function<void()> closed, std::function<void()> rewarded);
    void ShowInterstitial(std::function<void()> paid, std::function<void()> closed);
    // Asks for every advert that is not loaded, when the device has a network. The run calls it at each
    // start of a run while adverts are not removed.
    void LoadIfNeeded();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    class Listener;
    Engine::Routine LoadCheck_Routine();
    void Deliver();
    bool OnDeveloperDevice() const;

    Platform::AdService* service_ = nullptr;  // a service of the world: it outlives the game's objects
};

}  // namespace Velorin

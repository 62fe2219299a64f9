#pragma once
// An advertising service with rewarded and interstitial adverts, as an advertising SDK offers them.
//
// Reports come on the service's own thread, never on the main thread: a listener only records them
// (flags, atomics) and the game acts on them in its next frame. The service holds the listener while it
// calls it, so a listener must not point at objects of the world. Every other call is made on the main
// thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class World;
}

namespace Platform {

enum class AdFormat { Rewarded, Interstitial };
const char* AdFormatName(AdFormat format);  // "rewarded", "interstitial"

enum class AdErrorCode { InternalError, InvalidRequest, NetworkError, NoFill, Timeout, NotReady, AlreadyShowing };
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

// What an impression earned, reported as a paid event.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// A mediation adapter's state after initialization.
struct AdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

struct AdUnitIds {
    std::string rewarded;
    std::string interstitial;
};

// A plain request; extras are the network's own keys.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
};

// The reports of one advert, on the service's thread. An interstitial is never rewarded.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdLoaded() {}
    virtual void OnAdFailedToLoad(const AdError& error) {}
    virtual void OnAdOpening() {}
    virtual void OnAdClosed() {}
    virtual void OnAdFailedToShow(const AdError& error) {}
    virtual void OnAdDidRecordImpression() {}
    virtual void OnAdRewarded(const AdReward& reward) {}
    virtual void OnPaidEvent(const AdValue& value) {}
};

// One advert unit: loaded, shown once, loaded again.
class Advert {
public:
    virtual ~Advert() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    // Replaces the receiver of the reports; null stops them (a report being delivered still completes).
    virtual void SetListener(std::shared_ptr<AdListener> listener) = 0;
    // Asks for an advert; the answer is OnAdLoaded or OnAdFailedToLoad. Ignored while a load is under way.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Opens the loaded advert over the game (OnAdOpening ... OnAdClosed), or reports OnAdFailedToShow.
    // Showing uses the advert up: it is not loaded afterwards.
    virtual void Show() = 0;
};

class AdService {
public:
    // The service its owner registered on the world (World::SetService), or null.
    static AdService* Of(const Engine::World& world);

    virtual ~AdService() = default;
    // Starts the service; done gets the mediation adapters' states, on the service's thread. Loads asked
    // for before that wait for it.
    virtual void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) = 0;
    // The mediation networks the service carries, for their consent flags.
    virtual std::vector<std::string> MediationNetworks() const = 0;
    virtual void SetConsent(const std::string& network, bool granted) = 0;
    // A new advert of a unit; the service must outlive it.
    virtual std::unique_ptr<Advert> CreateAdvert(AdFormat format, const std::string& unitId) = 0;
    // The public test units, served with a "Test Ad" mark (developer devices use them).
    virtual AdUnitIds TestUnitIds() const = 0;
    // Whether the device has a network connection now.
    virtual bool HasNetwork() const = 0;
};

}  // namespace Platform

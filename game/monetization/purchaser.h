#pragma once
// The game's side of the store: sells "gems5000" (consumable) and "remove_ads" (non-consumable, restored
// from the store's receipt at every start). A loadable of the "System" scene, found as "Purchaser".
//
// Gems are credited once. A paid "gems5000" is announced by GemsBought; a popup on screen that hears it
// claims it (ClaimGems), plays its gem flight, adds the gems, saves and then confirms it (ConfirmGems).
// Until then the store keeps the purchase pending and delivers it again at the next start, so a stop
// during the flight loses nothing. A purchase nobody claims (no popup on screen, as at a new start) is
// added and saved here, and completed at once.
//
// Lifecycle:
//   1. InjectDependencies  the "Player" and the "Messages" pool
//   2. OnEnabledInStage    the store initialized with both products, unless this purchaser did so already
//   3. OnDestroy           the store's listener goes; purchases wait for the next one
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/handle.h"
#include "framework/director.h"
#include "platform/purchases/purchase_service.h"

namespace Framework {
class Pool;
}

namespace Velorin {

class Player;

class Purchaser : public Framework::Director::Notified {
public:
    static constexpr const char* kProductIDRemoveAds = "remove_ads";
    static constexpr const char* kProductIDGems5000 = "gems5000";

    Engine::Event<int32_t> GemsBought;
    Engine::Event<const std::string&, Platform::PurchaseFailureReason> Failed;

    // Set before the stage's injection to replace the director's.
    Engine::Handle<Player> player;
    Engine::Handle<Framework::Pool> messages;

    // "gems{0}" with the count.
    static std::string GemsProductId(int32_t count);

    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyRemoveAds();
    void BuyGems(int32_t count);
    void BuyProductID(const std::string& productId);
    // The store's price text; empty (with a line) before initialization or for an unknown product.
    std::string GetPrice(int32_t count) const;
    std::string GetProductPrice(const std::string& productId) const;
    // The removal of adverts, with the "AdsRemoved" message.
    void RemoveAds();

    // The gems announced by the GemsBought being raised now: true for the first caller only, who then
    // credits them and calls ConfirmGems.
    bool ClaimGems();
    // Completes the claimed purchase, once its gems are added and saved.
    void ConfirmGems();
    // A claimed purchase not yet confirmed.
    bool HasClaimedGems() const { return claimed_.has_value(); }

    // The store's callbacks.
    void OnInitialized();
    void OnInitializeFailed(Platform::InitializationFailureReason reason);
    Platform::PurchaseProcessingResult ProcessPurchase(const Platform::Product& product);
    void OnPurchaseFailed(const Platform::Product& product, Platform::PurchaseFailureReason reason);

    void InjectDependencies() override;
    void OnEnabledInStage() override;

protected:
    void OnDestroy() override;

private:
    class Listener;
    Platform::PurchaseService* Store() const;
    // Adds and saves the gems of a purchase no popup claimed; false when there is no record to add them to.
    bool CreditUnclaimed(int32_t gems);

    std::shared_ptr<Listener> listener_;
    bool controllerStored_ = false;
    // While GemsBought is raised: the product announced, and whether somebody claimed it.
    std::optional<std::string> announced_;
    bool announcedClaimed_ = false;
    bool confirmedWhileAnnounced_ = false;  // the claimant added the gems before GemsBought returned
    std::optional<std::string> claimed_;  // the product of the claimed purchase
};

}  // namespace Velorin

/*
 * Connects the store to the player's record and answers each delivered purchase with Complete or
 * Pending. Gems are first offered through GemsBought: a listener that calls ClaimGems during the
 * event takes over the crediting and later calls ConfirmGems, and without a claim they are added
 * here. announced_ is set only while the event runs, whereas claimed_ lasts from the claim to the
 * confirmation and holds back a second delivery in between. Buying and price queries work only
 * after OnInitialized has arrived.
 */
#include "game/monetization/purchaser.h"

#include "engine/assert.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/progress/player.h"
#include "game/screens/global_messages.h"

namespace Velorin {
namespace {
// Must equal the count in kProductIDGems5000: the product id names the purchase, and this is the
// amount credited for it.
constexpr int32_t kGems5000 = 5000;
}

// The store holds its listener weakly and calls it on the main thread; the purchaser may be gone by then.
class Purchaser::Listener : public Platform::StoreListener {
public:
    explicit Listener(Purchaser* purchaser) : purchaser_(purchaser) {}

    void OnInitialized() override {
        if (Purchaser* p = purchaser_.Get()) p->OnInitialized();
    }
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override {
        if (Purchaser* p = purchaser_.Get()) p->OnInitializeFailed(reason);
    }
    Platform::PurchaseProcessingResult ProcessPurchase(const Platform::Product& product) override {
        // Nobody to credit it: it stays with the store for the next start.
        Purchaser* p = purchaser_.Get();
        return p ? p->ProcessPurchase(product) : Platform::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const Platform::Product& product, Platform::PurchaseFailureReason reason) override {
        if (Purchaser* p = purchaser_.Get()) p->OnPurchaseFailed(product, reason);
    }

private:
    Engine::Handle<Purchaser> purchaser_;
};

std::string Purchaser::GemsProductId(int32_t count) {
    return Engine::Format("gems{0}", count);
}

Platform::PurchaseService* Purchaser::Store() const {
    return Platform::PurchaseService::Of(world());
}

void Purchaser::InjectDependencies() {
    if (!director) return;
    if (!player) player = director->Get<Player>("Player");
    if (!messages) messages = director->Get<Framework::Pool>("Messages");
}

void Purchaser::OnEnabledInStage() {
    if (!controllerStored_) InitializePurchasing();
}

void Purchaser::OnDestroy() {
    // The store's reference is weak, so dropping this one lets the listener go and ends the
    // callbacks.
    listener_.reset();
}

void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    Platform::PurchaseService* store = Store();
    if (!store) {
        Engine::Log::Error("[Purchaser] There is no purchasing service: nothing can be bought");
        return;
    }
    // Kept in the member before Initialize is called, since the store's weak reference alone would
    // let the listener expire. A repeated call before OnInitialized replaces the previous
    // listener.
    listener_ = std::make_shared<Listener>(this);
    store->Initialize(listener_, {{kProductIDRemoveAds, Platform::ProductType::NonConsumable, ""},
                                  {kProductIDGems5000, Platform::ProductType::Consumable, ""}});
}

bool Purchaser::IsInitialized() const {
    Platform::PurchaseService* store = Store();
    // Both flags are needed: controllerStored_ says that this purchaser has had its own
    // OnInitialized, so a store that was already initialized before it does not count on its own.
    return controllerStored_ && store && store->IsInitialized();
}

void Purchaser::OnInitialized() {
    Engine::Log::Info("[Purchaser] OnInitialized: PASS");
    controllerStored_ = true;
    // A missing product reads as no receipt. The answer is passed to the player even when it is
    // false, and without the "AdsRemoved" message, which belongs to a purchase being processed.
    const Platform::Product* product = Store() ? Store()->WithID(kProductIDRemoveAds) : nullptr;
    bool hasReceipt = product && product->hasReceipt;
    Engine::Log::Info(Engine::Format("[Purchaser] Bought {0} - {1}", kProductIDRemoveAds, hasReceipt));
    if (Player* p = player.Get()) p->RemoveAds(hasReceipt);
}

// After a failed first attempt controllerStored_ is still false, so purchases are refused and the
// next OnEnabledInStage initializes again.
void Purchaser::OnInitializeFailed(Platform::InitializationFailureReason reason) {
    Engine::Log::Error(std::string("[Purchaser] OnInitializeFailed InitializationFailureReason:") +
                       Platform::InitializationFailureReasonName(reason));
}

void Purchaser::BuyRemoveAds() {
    BuyProductID(kProductIDRemoveAds);
}
// A count of 5000 builds "gems5000", the one gem product registered in InitializePurchasing;
// another count builds an id that was not registered.
void Purchaser::BuyGems(int32_t count) {
    BuyProductID(GemsProductId(count));
}

void Purchaser::BuyProductID(const std::string& productId) {
    // IsInitialized also proves that Store() is not null, which the unchecked calls below rely on.
    if (!IsInitialized()) {
        Engine::Log::Warning("[Purchaser] BuyProductID FAIL. Not initialized.");
        return;
    }
    const Platform::Product* product = Store()->WithID(productId);
    if (!product || !product->availableToPurchase) {
        Engine::Log::Warning(
            "[Purchaser] BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available for purchase");
        return;
    }
    Engine::Log::Info("[Purchaser] Purchasing product asychronously: '" + product->definition.id + "'");
    // Nothing is credited here; the outcome comes back through ProcessPurchase or
    // OnPurchaseFailed.
    Store()->InitiatePurchase(product->definition.id);
}

std::string Purchaser::GetPrice(int32_t count) const {
    return GetProductPrice(GemsProductId(count));
}

std::string Purchaser::GetProductPrice(const std::string& productId) const {
    const Platform::Product* product = IsInitialized() ? Store()->WithID(productId) : nullptr;
    if (product && product->availableToPurchase) return product->metadata.localizedPriceString;
    Engine::Log::Warning("[Purchaser] No price of '" + productId + "': " +
                         (IsInitialized() ? "the store does not sell it" : "the store is not initialized"));
    return {};
}

void Purchaser::RemoveAds() {
    if (Player* p = player.Get()) p->RemoveAds(true);
    ShowGlobalMessage(messages.Get(), "AdsRemoved");
}

Platform::PurchaseProcessingResult Purchaser::ProcessPurchase(const Platform::Product& product) {
    const std::string& id = product.definition.id;
    auto pass = [&] { Engine::Log::Info("[Purchaser] ProcessPurchase: PASS. Product: '" + id + "'"); };
    if (id == kProductIDRemoveAds) {
        RemoveAds();
        pass();
        return Platform::PurchaseProcessingResult::Complete;
    }
    if (id != kProductIDGems5000) {
        Engine::Log::Warning("[Purchaser] ProcessPurchase: the product '" + id +
                             "' is not sold here: completed without effect");
        // Pending would only bring the unknown product back at the next start, with the same
        // result.
        return Platform::PurchaseProcessingResult::Complete;
    }
    if (claimed_) {
        // The store delivers one purchase of a product at a time; a second one means it was never confirmed.
        Engine::Log::Warning("[Purchaser] ProcessPurchase: '" + id + "' is being credited already; it waits");
        return Platform::PurchaseProcessingResult::Pending;
    }
    // All three are set before the event, because ClaimGems and ConfirmGems read and write them
    // from inside its handlers.
    announced_ = id;
    announcedClaimed_ = false;
    confirmedWhileAnnounced_ = false;
    GemsBought.Invoke(kGems5000);
    bool claimed = announcedClaimed_, confirmed = confirmedWhileAnnounced_;
    // From here on ClaimGems returns false, so a late caller cannot take gems that are about to be
    // credited below.
    announced_.reset();
    pass();
    // A claimant without a flight to play (no gem counter on screen) adds and confirms at once.
    if (claimed)
        return confirmed ? Platform::PurchaseProcessingResult::Complete : Platform::PurchaseProcessingResult::Pending;
    return CreditUnclaimed(kGems5000) ? Platform::PurchaseProcessingResult::Complete
                                      : Platform::PurchaseProcessingResult::Pending;
}

bool Purchaser::ClaimGems() {
    // With two listening popups the first gets true and the second false; the second must not add
    // gems.
    if (!announced_ || announcedClaimed_) return false;
    announcedClaimed_ = true;
    // A copy, because announced_ is reset as soon as the event ends while the claimant's flight
    // may still be running.
    claimed_ = announced_;
    return true;
}

void Purchaser::ConfirmGems() {
    if (!claimed_) {
        VELORIN_MISUSE("[Purchaser] ConfirmGems without a claimed purchase");
        return;
    }
    // Copied out first, as the reset destroys the id that ConfirmPendingPurchase needs. The claim
    // is released before the store is told, so a delivery made from within that call would not be
    // held back by it.
    std::string id = *claimed_;
    claimed_.reset();
    // Still being delivered: it is completed as its delivery ends, not confirmed as pending.
    if (announced_) {
        // ProcessPurchase reads this after the event and returns Complete itself.
        confirmedWhileAnnounced_ = true;
        return;
    }
    if (Platform::PurchaseService* store = Store()) store->ConfirmPendingPurchase(id);
}

bool Purchaser::CreditUnclaimed(int32_t gems) {
    Player* p = player.Get();
    if (!p || !p->GetData()) {
        // Completing it would lose it; the store delivers it again at the next start.
        Engine::Log::Error(
            "[Purchaser] No player to credit the gems to: the purchase waits for the next start");
        return false;
    }
    Engine::Log::Info(Engine::Format("[Purchaser] Credited {0} gems of a purchase no screen took", gems));
    p->AddGems(gems);
    // Saved before returning true, because that makes ProcessPurchase answer Complete and the
    // store then stops holding the purchase.
    p->SaveCache();
    return true;
}

void Purchaser::OnPurchaseFailed(const Platform::Product& product, Platform::PurchaseFailureReason reason) {
    // Listeners hear of each failure, whatever its reason; the player gets a message from here
    // only for a declined payment.
    Failed.Invoke(product.definition.id, reason);
    if (reason == Platform::PurchaseFailureReason::PaymentDeclined)
        ShowGlobalMessage(messages.Get(), "PaymentDeclined");
    Engine::Log::Warning("[Purchaser] OnPurchaseFailed: FAIL. Product: '" +
                         product.definition.storeSpecificId +
                         "', PurchaseFailureReason: " + Platform::PurchaseFailureReasonName(reason));
}

}  // namespace Velorin

#pragma once
// The purchasing service of this machine: an embedded store with its own catalogue, a payment sheet drawn
// over the game (purchase_screen.h) and receipts in the player's data folder (receipt_book.h). Every
// answer reaches the game on the main thread, through the world's queue, in a later frame.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "platform/purchases/purchase_service.h"
#include "platform/purchases/receipt_book.h"

namespace Engine {
class World;
}

namespace Platform {

class DeviceClock;
class PurchaseScreen;

struct CatalogueEntry {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string title;
    std::string description;
    std::string price;  // as the store shows it
    int64_t priceMicros = 0;
    std::string currency;
};

// What the store sells: "remove_ads" (non-consumable) and "gems5000" (consumable).
std::vector<CatalogueEntry> DefaultCatalogue();

struct EmbeddedStoreOptions {
    enum class Payment { Approve, Decline, Fail };
    Payment payment = Payment::Approve;
    bool available = true;  // false: purchasing is unavailable on this device
    double processingSeconds = 1.0;
    std::vector<CatalogueEntry> catalogue = DefaultCatalogue();
};

class EmbeddedStore : public PurchaseService {
public:
    using Options = EmbeddedStoreOptions;
    static constexpr const char* kReceiptsFile = "purchases.json";

    // The development switch (VELORIN_STORE): "ok", "decline", "fail" or "unavailable"; false, and
    // nothing changed, for any other value.
    static bool ApplySwitch(std::string_view value, Options& options);

    // Receipts live in folder (the player's data folder).
    EmbeddedStore(Engine::World& world, DeviceClock& clock, std::filesystem::path folder, Options options = {});
    ~EmbeddedStore() override;

    void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products) override;
    bool IsInitialized() const override { return initialized_; }
    const Product* WithID(const std::string& id) const override;
    std::vector<Product> All() const override { return products_; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;

    // The payment sheet on screen, or null.
    PurchaseScreen* screen() const;

private:
    void Start();
    Product* Find(const std::string& id);
    void Refresh(Product& product);
    void Deliver(const std::string& transactionId);
    void Paid(const std::string& productId, bool confirmed);
    void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& why);
    void Completed(const std::string& transactionId);
    // Runs work on the main thread in a later frame, unless the store is gone by then.
    void Later(std::function<void()> work);

    Engine::World& world_;
    DeviceClock& clock_;
    Options options_;
    ReceiptBook receipts_;
    bool receiptsOpened_ = false, receiptsUsable_ = false;
    std::weak_ptr<StoreListener> listener_;
    std::vector<ProductDefinition> asked_;
    std::vector<Product> products_;
    bool initialized_ = false;
    bool paying_ = false;  // a payment sheet is open or being answered
    Engine::Handle<PurchaseScreen> screen_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform

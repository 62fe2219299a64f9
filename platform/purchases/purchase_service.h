#pragma once
// An in-app purchasing service, as a store's SDK offers it. The game starts it with the products it sells;
// the store answers on the main thread, restores what was bought (receipts), and delivers every payment
// through ProcessPurchase until the game answers Complete: a purchase paid but not yet confirmed stays
// pending and is delivered again at the next start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Platform {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string storeSpecificId;  // the store's own id; empty: the same as id
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$4.99"
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    int64_t priceMicros = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // A non-consumable bought, or a consumable paid and not yet completed.
    bool hasReceipt = false;
    std::string receipt;  // the store's receipt (JSON text) while hasReceipt
    std::string transactionID;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* InitializationFailureReasonName(InitializationFailureReason reason);
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

// The game's side of the store; every call comes on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // A paid purchase: Complete once it is credited; Pending keeps it until ConfirmPendingPurchase.
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService {
public:
    // The service its owner registered on the world (World::SetService), or null.
    static PurchaseService* Of(const Engine::World& world);

    virtual ~PurchaseService() = default;
    // Starts the store for these products. The store does not keep the listener alive: while there is
    // none, purchases wait (pending) for the next one. Initializing again replaces the listener and
    // answers again.
    virtual void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products) = 0;
    virtual bool IsInitialized() const = 0;
    // A product the game asked for, or null.
    virtual const Product* WithID(const std::string& id) const = 0;
    virtual std::vector<Product> All() const = 0;
    // Starts buying; the answer is ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Completes a purchase the game answered Pending.
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
};

}  // namespace Platform

/*
 * Plays the part of a shop: it matches the products asked for against a catalogue, takes payment
 * on a PurchaseScreen and hands each purchase to the game's listener. Initialize must come first;
 * Start then opens the receipts and fills products_, which purchases look up. A purchase runs from
 * InitiatePurchase through the screen to Paid, which records a Pending transaction, and on to
 * Deliver; it ends when the listener answers Complete or ConfirmPendingPurchase is called. The
 * receipt book outlasts a run, so Pending entries are delivered again. Start, Deliver and failure
 * reports go through Later.
 */
#include "platform/purchases/embedded_store.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/device_clock.h"
#include "platform/purchases/purchase_screen.h"
#include "platform/service_support/later.h"

namespace Platform {
namespace {

using Engine::Quoted;

std::string NewTransactionId(int64_t now) {
    std::random_device device;
    char id[48];
    // The random part separates purchases made within one second. The longest result is 4 + 20 + 1
    // + 8 = 33 characters and a terminator, which fits the 48 bytes.
    std::snprintf(id, sizeof id, "EMB-%lld-%08x", static_cast<long long>(now), static_cast<unsigned>(device()));
    return id;
}

std::string ReceiptText(const Transaction& t) {
    nlohmann::json receipt = {{"Store", "EmbeddedStore"},
                              {"TransactionID", t.id},
                              {"Payload", {{"productId", t.product}, {"purchaseTime", t.purchasedAt}}}};
    return receipt.dump();
}

}  // namespace

std::vector<CatalogueEntry> DefaultCatalogue() {
    // The price is given twice, as shown and in millionths: "$2.99" is 2.99 * 1000000 = 2990000.
    // The two must be changed together.
    return {{"remove_ads", ProductType::NonConsumable, "Remove ads", "No more adverts between runs, for good.", "$2.99",
             2990000, "USD"},
            {"gems5000", ProductType::Consumable, "5000 gems", "A chest of 5000 gems for skins and trails.", "$4.99",
             4990000, "USD"}};
}

// The first three values set the outcome of a payment, "unavailable" turns the whole store off
// through another field, and an unknown value returns false with options untouched.
bool EmbeddedStore::ApplySwitch(std::string_view value, Options& options) {
    if (value == "ok") options.payment = Options::Payment::Approve;
    else if (value == "decline") options.payment = Options::Payment::Decline;
    else if (value == "fail") options.payment = Options::Payment::Fail;
    else if (value == "unavailable") options.available = false;
    else return false;
    return true;
}

EmbeddedStore::EmbeddedStore(Engine::World& world, DeviceClock& clock, std::filesystem::path folder, Options options)
    : world_(world), clock_(clock), options_(std::move(options)), receipts_(folder / kReceiptsFile) {}

EmbeddedStore::~EmbeddedStore() {
    *alive_ = false;
    // The screen's answer would call back into this store, so an open screen goes with it.
    if (PurchaseScreen* screen = screen_.Get()) world_.Destroy(&screen->gameObject());
}

PurchaseScreen* EmbeddedStore::screen() const { return screen_.Get(); }

void EmbeddedStore::Later(std::function<void()> work) { RunLater(world_, alive_, std::move(work)); }

// Only a weak reference to the listener is kept, so the store does not extend its life and each
// use has to lock it. Calling this again replaces the list, and Start rebuilds the products from
// it.
void EmbeddedStore::Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products) {
    listener_ = std::move(listener);
    asked_ = std::move(products);
    Later([this] { Start(); });
}

void EmbeddedStore::Start() {
    auto listener = listener_.lock();
    auto fail = [&](InitializationFailureReason reason, const std::string& why) {
        Engine::Log::Error("[Store] Initialization failed (" + std::string(InitializationFailureReasonName(reason)) +
                           "): " + why);
        if (listener) listener->OnInitializeFailed(reason);
    };
    if (!options_.available) return fail(InitializationFailureReason::PurchasingUnavailable, "purchasing is off on this device");
    // The book is opened once per store; a second Initialize works on with the book already open
    // and with the verdict in receiptsUsable_.
    if (!receiptsOpened_) {
        receiptsOpened_ = true;
        ReceiptBook::Opened opened = receipts_.Open();
        receiptsUsable_ = opened != ReceiptBook::Opened::Unreadable;
        if (opened == ReceiptBook::Opened::Damaged)
            Engine::Log::Error("[Store] The receipts were damaged: what they held is not restored, and products "
                               "are owned again only when bought again");
    }
    // A damaged book is reported and used on, while an unreadable one ends here, as Paid has to
    // record a purchase before it is delivered.
    if (!receiptsUsable_)
        return fail(InitializationFailureReason::PurchasingUnavailable,
                    "the receipts cannot be read, and a purchase could not be recorded");

    // Pointers from WithID and Find point into products_ and end here, which is why work passed to
    // Later carries ids and looks products up again.
    products_.clear();
    for (const ProductDefinition& asked : asked_) {
        Product product;
        product.definition = asked;
        // The catalogue is searched by the store's id, which defaults to the game's id; receipts
        // and lookups use the game's id.
        if (product.definition.storeSpecificId.empty()) product.definition.storeSpecificId = asked.id;
        auto entry = std::find_if(options_.catalogue.begin(), options_.catalogue.end(),
                                  [&](const CatalogueEntry& e) { return e.id == product.definition.storeSpecificId; });
        if (entry == options_.catalogue.end())
            Engine::Log::Error("[Store] Unknown product " + Quoted(asked.id) + ": the store sells no such product");
        else if (entry->type != asked.type)
            Engine::Log::Error("[Store] Product " + Quoted(asked.id) + " is asked for as the wrong type: the store sells it as " +
                               (entry->type == ProductType::Consumable ? "a consumable" : "a non-consumable"));
        else {
            product.metadata = {entry->price, entry->title, entry->description, entry->currency, entry->priceMicros};
            product.availableToPurchase = true;
        }
        Refresh(product);
        // A product that is not sold stays in the list with availableToPurchase false, so a later
        // purchase of it can be refused with the fitting reason.
        products_.push_back(std::move(product));
    }
    // none_of is also true for an empty list, so asking for no products fails the same way.
    if (std::none_of(products_.begin(), products_.end(), [](const Product& p) { return p.availableToPurchase; }))
        return fail(InitializationFailureReason::NoProductsAvailable, "none of the products asked for is sold here");

    initialized_ = true;
    Engine::Log::Info(Engine::Format("[Store] Initialized with {0} products", products_.size()));
    if (listener) listener->OnInitialized();
    // Paid and not yet confirmed: delivered again until the game answers Complete.
    for (const Transaction& t : receipts_.transactions()) {
        if (t.state != Transaction::State::Pending) continue;
        const Product* product = WithID(t.product);
        if (product && product->availableToPurchase) {
            std::string id = t.id;
            Later([this, id] { Deliver(id); });
        } else {
            Engine::Log::Warning("[Store] The pending purchase " + Quoted(t.id) + " of " + Quoted(t.product) +
                                 " waits: the game did not ask for that product");
        }
    }
}

const Product* EmbeddedStore::WithID(const std::string& id) const {
    for (const Product& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

Product* EmbeddedStore::Find(const std::string& id) { return const_cast<Product*>(std::as_const(*this).WithID(id)); }

// A product's receipt: what the book holds of it.
void EmbeddedStore::Refresh(Product& product) {
    // A non-consumable takes its receipt from what is owned, a consumable only from a pending
    // purchase, so the receipt for gems goes away once their purchase is confirmed.
    const Transaction* t = product.definition.type == ProductType::NonConsumable ? receipts_.OwnedOf(product.definition.id)
                                                                                 : receipts_.PendingOf(product.definition.id);
    product.hasReceipt = t != nullptr;
    product.receipt = t ? t->receipt : std::string();
    product.transactionID = t ? t->id : std::string();
}

void EmbeddedStore::InitiatePurchase(const std::string& productId) {
    Product* product = Find(productId);
    if (!initialized_) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "the store is not initialized");
    if (!product || !product->availableToPurchase)
        return Fail(productId, PurchaseFailureReason::ProductUnavailable,
                    product ? "the store does not sell it" : "it was not among the products asked for at initialization");
    // paying_ is tested with the screen because Paid clears it as soon as the answer comes; a
    // handle still set after that does not block the next purchase.
    if (paying_ && screen_) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "another payment is open");
    // Asked before ownership, so an unconfirmed purchase is reported as pending and not as a
    // duplicate.
    if (receipts_.PendingOf(productId))
        return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "its last purchase is not confirmed yet");
    if (receipts_.OwnedOf(productId)) return Fail(productId, PurchaseFailureReason::DuplicateTransaction, "it is owned already");

    paying_ = true;
    Engine::Log::Info("[Store] Paying for " + Quoted(productId) + " " + product->metadata.localizedPriceString);
    PurchaseScreen::Offer offer{product->metadata.localizedTitle, product->metadata.localizedDescription,
                                product->metadata.localizedPriceString, product->definition.type == ProductType::Consumable};
    std::weak_ptr<bool> alive = alive_;
    screen_ = PurchaseScreen::Open(world_, offer, options_.processingSeconds, [this, alive, productId](bool confirmed) {
        if (!alive.expired()) Paid(productId, confirmed);
    });
}

void EmbeddedStore::Paid(const std::string& productId, bool confirmed) {
    // Cleared before any return below, so each outcome leaves the store free for another payment.
    paying_ = false;
    if (!confirmed) return Fail(productId, PurchaseFailureReason::UserCancelled, "the player cancelled");
    if (options_.payment == Options::Payment::Decline)
        return Fail(productId, PurchaseFailureReason::PaymentDeclined, "the payment was declined");
    if (options_.payment == Options::Payment::Fail)
        return Fail(productId, PurchaseFailureReason::Unknown, "the payment failed");
    Product* product = Find(productId);
    if (!product)  // initialized again meanwhile, without it
        return Fail(productId, PurchaseFailureReason::ProductUnavailable, "it is no longer among the products asked for");
    Transaction t{NewTransactionId(clock_.NowSeconds()), productId, product->definition.type, Transaction::State::Pending,
                  clock_.NowSeconds(), ""};
    t.receipt = ReceiptText(t);
    // Recorded before the game hears of it: from here on a stop cannot lose the purchase.
    if (!receipts_.Record(t))
        return Fail(productId, PurchaseFailureReason::Unknown, "the purchase could not be recorded, so nothing was charged");
    Refresh(*product);
    Engine::Log::Info("[Store] Paid " + Quoted(productId) + ": transaction " + Quoted(t.id));
    Later([this, id = t.id] { Deliver(id); });
}

void EmbeddedStore::Deliver(const std::string& transactionId) {
    auto& all = receipts_.transactions();
    auto t = std::find_if(all.begin(), all.end(), [&](const Transaction& x) { return x.id == transactionId; });
    // A transaction can be queued twice or confirmed before its turn; only one still Pending goes
    // to the listener.
    if (t == all.end() || t->state != Transaction::State::Pending) return;
    Product* product = Find(t->product);
    auto listener = listener_.lock();
    if (!product || !listener) {
        Engine::Log::Warning("[Store] Nobody takes the purchase " + Quoted(transactionId) + " now; it waits for the next start");
        return;
    }
    // The listener may call back into the store and change the book, so from here on transactionId
    // is used and t is not.
    if (listener->ProcessPurchase(*product) == PurchaseProcessingResult::Complete) Completed(transactionId);
    else Engine::Log::Info("[Store] The purchase " + Quoted(transactionId) + " is pending until the game confirms it");
}

void EmbeddedStore::ConfirmPendingPurchase(const std::string& productId) {
    const Transaction* t = receipts_.PendingOf(productId);
    if (!t) {
        Engine::Log::Warning("[Store] ConfirmPendingPurchase: no purchase of " + Quoted(productId) + " is pending");
        return;
    }
    Completed(t->id);
}

void EmbeddedStore::Completed(const std::string& transactionId) {
    if (!receipts_.Complete(transactionId))
        Engine::Log::Error("[Store] The purchase " + Quoted(transactionId) +
                           " is complete, but the receipts could not say so: a new start may deliver it again");
    for (Product& p : products_) Refresh(p);
    Engine::Log::Info("[Store] The purchase " + Quoted(transactionId) + " is complete");
}

void EmbeddedStore::Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& why) {
    Engine::Log::Warning("[Store] Buying " + Quoted(productId) + " failed (" + PurchaseFailureReasonName(reason) + "): " + why);
    // The log line is written at once, the listener hears later; the product is looked up when the
    // work runs, since products_ may have been rebuilt by then.
    Later([this, productId, reason] {
        const Product* known = WithID(productId);
        // For an unknown id the listener gets a product made here from the id alone, not available
        // and without a receipt; its Consumable type says nothing about the real one.
        Product product = known ? *known : Product{{productId, ProductType::Consumable, productId}, {}, false, false, {}, {}};
        if (auto listener = listener_.lock()) listener->OnPurchaseFailed(product, reason);
    });
}

}  // namespace Platform

/*
 * Looks up the purchasing service registered on a world and gives failure reasons a readable name,
 * spelled as their enumerators are.
 */
#include "platform/purchases/purchase_service.h"

#include "engine/world.h"

namespace Platform {

PurchaseService* PurchaseService::Of(const Engine::World& world) { return world.Service<PurchaseService>(); }

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    // Without a default label, a compiler with switch warnings on can point out an enumerator
    // added later but not named here. The return below the switch catches values outside the enum.
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reads the same as the named Unknown case, so the text alone cannot tell the two apart.
    return "Unknown";
}

}  // namespace Platform

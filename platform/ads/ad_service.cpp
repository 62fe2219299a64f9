/*
 * Finds the advert service registered on a world and gives the advert enumerations fixed names.
 */
#include "platform/ads/ad_service.h"

#include "engine/world.h"

namespace Platform {

AdService* AdService::Of(const Engine::World& world) { return world.Service<AdService>(); }

const char* AdFormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InternalError: return "InternalError";
        case AdErrorCode::InvalidRequest: return "InvalidRequest";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::Timeout: return "Timeout";
        case AdErrorCode::NotReady: return "NotReady";
        case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
    }
    // The switch has no default, so a compiler can warn about a code added without a name; this
    // line covers values outside the enumeration.
    return "Unknown";
}

}  // namespace Platform

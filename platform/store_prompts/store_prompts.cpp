/*
 * Finds the review, store page and update services registered on a world, and gives the review and
 * install codes readable names. The lookups hold no state of their own; each asks the world anew.
 */
#include "platform/store_prompts/store_prompts.h"

#include "engine/world.h"

namespace Platform {

ReviewService* ReviewService::Of(const Engine::World& world) { return world.Service<ReviewService>(); }
StorePage* StorePage::Of(const Engine::World& world) { return world.Service<StorePage>(); }
UpdateManager* UpdateManager::Of(const Engine::World& world) { return world.Service<UpdateManager>(); }

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::InternalError: return "InternalError";
        case ReviewErrorCode::NetworkError: return "NetworkError";
    }
    // Reached only by a value outside the enum. With no default case, compilers that warn about
    // unhandled enumerators can point out a newly added one.
    return "Unknown";
}

const char* InstallStatusName(InstallStatus status) {
    switch (status) {
        case InstallStatus::Unknown: return "Unknown";
        case InstallStatus::Pending: return "Pending";
        case InstallStatus::Downloading: return "Downloading";
        case InstallStatus::Downloaded: return "Downloaded";
        case InstallStatus::Installing: return "Installing";
        case InstallStatus::Installed: return "Installed";
        case InstallStatus::Failed: return "Failed";
        case InstallStatus::Canceled: return "Canceled";
    }
    // InstallStatus::Unknown has this same name, so the text alone does not tell it from a value
    // outside the enum.
    return "Unknown";
}

}  // namespace Platform

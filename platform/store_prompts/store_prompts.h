#pragma once
// What the game asks of the store app beside purchases: its in-app review flow, its in-app update
// manager and the game's page in the store. Every answer comes on the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class World;
}

namespace Platform {

enum class ReviewErrorCode { NoError, StoreNotFound, InvalidRequest, InternalError, NetworkError };
const char* ReviewErrorCodeName(ReviewErrorCode code);

// What launching the review flow needs; issued by RequestReviewFlow.
struct ReviewInfo {
    std::string token;
};

class ReviewService {
public:
    // The service its owner registered on the world (World::SetService), or null.
    static ReviewService* Of(const Engine::World& world);
    virtual ~ReviewService() = default;
    // Asks the store whether a review can be asked for; done(NoError, info) or done(error, {}).
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) = 0;
    // Shows the store's review dialog over the game; done once it has closed: NoError whether the player
    // rated or not (a store does not tell), an error when it could not be shown.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

class StorePage {
public:
    static StorePage* Of(const Engine::World& world);
    virtual ~StorePage() = default;
    // Opens the game's page in the store.
    virtual void OpenStorePage() = 0;
};

enum class UpdateAvailability { Unknown, NotAvailable, Available, InProgress };
enum class InstallStatus { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };
const char* InstallStatusName(InstallStatus status);

struct UpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    int64_t availableVersionCode = 0;
    int64_t totalBytes = 0;
    std::string error;  // why the check failed (availability Unknown); empty otherwise
};

struct InstallState {
    InstallStatus status = InstallStatus::Unknown;
    int64_t bytesDownloaded = 0;
    int64_t totalBytesToDownload = 0;
};

class UpdateManager {
public:
    static UpdateManager* Of(const Engine::World& world);
    virtual ~UpdateManager() = default;
    virtual void CheckForUpdate(std::function<void(const UpdateInfo&)> done) = 0;
    // Asks the player, in the store's dialog, to take an available update; then downloads it while the
    // game goes on. onState hears every state: Pending, Downloading (with the bytes), Downloaded, or
    // Canceled and Failed.
    virtual void StartUpdate(const UpdateInfo& info, std::function<void(const InstallState&)> onState) = 0;
    // Installs a downloaded update (Installing, then Installed).
    virtual void CompleteUpdate() = 0;
};

}  // namespace Platform

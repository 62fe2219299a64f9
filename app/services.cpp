#include "app/services.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "app/sdl_clipboard.h"
#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "framework/build.h"
#include "platform/ads/embedded_ad_network.h"
#include "platform/analytics.h"
#include "platform/cloud/backend_link.h"
#include "platform/cloud/cloud_client.h"
#include "platform/cloud/cloud_pacer.h"
#include "platform/cloud/embedded_remote_config.h"
#include "platform/cloud/http_link.h"
#include "platform/device_clock.h"
#include "platform/device_region.h"
#include "platform/google_sign_in.h"
#include "platform/http_url.h"
#include "platform/localization.h"
#include "platform/notifications/embedded_notifications.h"
#include "platform/purchases/embedded_store.h"
#include "platform/store_prompts/embedded_store_prompts.h"
#include "platform/vibration.h"
#include "platform/web_request.h"

namespace App {
namespace {

// Applies a development switch from the environment; a value it does not take is said and ignored.
template <class Options, class Apply>
Options Switched(const char* variable, const char* values, Apply apply, Options options = {}) {
    const char* value = std::getenv(variable);
    // An unset or empty variable leaves the options as they were passed in, without a warning.
    if (value && *value && !apply(value, options))
        Engine::Log::Warning(std::string("[App] ") + variable + "=" + Engine::Quoted(value) + " is not one of " + values +
                             ": it is ignored");
    return options;
}

// Gives null in a headless run without asking the desktop at all, and also when the desktop offers
// no notification service.
std::unique_ptr<Platform::NotificationPresenter> Presenter(Engine::World& world) {
    std::unique_ptr<Platform::NotificationPresenter> desktop;
    if (!world.application().isHeadless) desktop = Platform::CreateDesktopPresenter("Velorin");
    if (!desktop) Engine::Log::Info("[Notifications] No desktop notification service: reminders are logged");
    return desktop;  // null: the log
}

}  // namespace

// The order of the body matters: analytics and the stores take the clock by reference, and each
// service is complete before it is registered. The clock, the remote configuration and the
// localization come first because they need nothing but the world.
Services::Services(Engine::World& world, const CloudOptions& cloud)
    : world_(world),
      clock_(std::make_unique<Platform::SystemDeviceClock>()),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(world.mainThread())),
      localization_(std::make_unique<Platform::Localization>(world.resources())) {
    InstallCloud(cloud);
    // InstallCloud has filled the rest of cloud_ by now, so the world gets it whole.
    cloud_.remoteConfig = remoteConfig_.get();
    world.SetService(&cloud_);
    InstallAnalytics(cloud);
    // Web requests go out only to a configured service; without one the locale answers.
    device_.region = Platform::DeviceRegion();
    webRequest_ = std::make_unique<Platform::HttpWebRequest>(
        world.mainThread(), std::make_shared<Platform::LocaleWebRequest>(world.mainThread(), *device_.region));
    device_.webRequest = webRequest_.get();
    world.SetService(&device_);
    localizationLoaded_ = localization_->Load();
    world.SetService(localization_.get());

    // Registered under the interface and not the concrete class. The destructor has to name the
    // same type to clear it.
    world.SetService<Platform::DeviceClock>(clock_.get());
    InstallStores(cloud.dataFolder);

    // The desktop has no motor: a pulse is a log line. Without a window the clipboard is the process's own.
    vibration_ = std::make_unique<Platform::LoggedVibration>();
    if (world.application().isHeadless) clipboard_ = std::make_unique<Platform::MemoryClipboard>();
    else clipboard_ = std::make_unique<SdlClipboard>();
    world.SetService<Platform::Vibration>(vibration_.get());
    world.SetService<Platform::Clipboard>(clipboard_.get());
}

// Runs before the members are destroyed, so the world is never left with a pointer to a dead
// service. A service newly registered in this class needs its line here, one for each interface it
// is registered under.
Services::~Services() {
    world_.ClearService(&cloud_);
    world_.ClearService(&device_);
    world_.ClearService(localization_.get());
    world_.ClearService<Platform::DeviceClock>(clock_.get());
    world_.ClearService<Platform::AdService>(ads_.get());
    world_.ClearService<Platform::PurchaseService>(store_.get());
    world_.ClearService<Platform::NotificationService>(notifications_.get());
    world_.ClearService<Platform::ReviewService>(prompts_.get());
    world_.ClearService<Platform::StorePage>(prompts_.get());
    world_.ClearService<Platform::UpdateManager>(prompts_.get());
    world_.ClearService<Platform::Vibration>(vibration_.get());
    world_.ClearService<Platform::Clipboard>(clipboard_.get());
    world_.ClearService<Platform::Analytics>(analytics_.get());
    world_.ClearService<Platform::GoogleSignIn>(googleSignIn_.get());
}

// Names a separate session file for each server, so that an account on one is not presented to
// another. Host localhost with port 8080 gives "account-localhost-8080"; the embedded backend uses
// plain "account".
std::filesystem::path Services::SessionFile(const CloudOptions& cloud) {
    if (cloud.serverUrl.empty()) return cloud.dataFolder / "account";
    Platform::HttpUrl url;
    std::string why;
    Platform::ParseHttpUrl(cloud.serverUrl, url, why);
    std::string name = "account-";
    // Characters that may not suit a file name, such as a colon, become underscores. The cast is
    // needed because isalnum is undefined for a negative char.
    for (char c : url.host) name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
    return cloud.dataFolder / (name + "-" + std::to_string(url.port));
}

void Services::InstallCloud(const CloudOptions& options) {
    Engine::MainThreadQueue& queue = world_.mainThread();
    // Comes first because the embedded backend below is opened with this provider's key set, so
    // that it accepts the tokens the provider signs.
    if (!options.devIdentityFolder.empty()) {
        googleSignIn_ = std::make_unique<Platform::DevGoogleSignIn>(queue, options.devIdentityFolder);
        world_.SetService<Platform::GoogleSignIn>(googleSignIn_.get());
    }
    std::unique_ptr<Platform::CloudLink> link;
    if (!options.serverUrl.empty()) {
        Platform::HttpUrl url;
        std::string why;
        if (Platform::ParseHttpUrl(options.serverUrl, url, why)) {
            link = std::make_unique<Platform::HttpLink>(url);
            Engine::Log::Info("[Cloud] Playing against the server at " + url.origin);
        } else {
            // A bad address does not stop the game: the client gets a link that carries the
            // reason, and does not turn to the embedded backend instead.
            link = std::make_unique<Platform::UnavailableLink>(why);
        }
        cloud_.options.databaseUrl = options.serverUrl;
    } else {
        Platform::EmbeddedBackendOptions embedded{options.dataFolder, options.webClientId,
                                                  googleSignIn_ ? googleSignIn_->KeySet() : "", ""};
        std::string error;
        link = Platform::BackendLink::OpenEmbedded(embedded, error);
        // A backend that cannot be opened, for example because of its data folder, costs only the
        // online side of this run.
        if (!link) {
            Engine::Log::Error("[Cloud] The embedded backend in \"" + options.dataFolder.string() +
                               "\" cannot be opened: " + error + "; nothing online works in this run");
            link = std::make_unique<Platform::UnavailableLink>("the embedded backend cannot be opened: " + error);
        }
        cloud_.options.databaseUrl = "embedded";
    }
    // Each branch above has set a link by now, and the client takes ownership of it.
    cloudClient_ = std::make_unique<Platform::CloudClient>(std::move(link), queue,
                                                           Platform::CloudClient::Options{SessionFile(options), ""});
    cloudClient_->Install(cloud_);
    // Built after the client because it refers to it. Only headless runs have one.
    if (world_.application().isHeadless) cloudPacer_ = std::make_unique<Platform::CloudPacer>(world_, *cloudClient_);
}

void Services::InstallStores(const std::filesystem::path& folder) {
    auto ads = Switched<Platform::EmbeddedAdNetwork::Options>("VELORIN_ADS", "ok, fail, timeout, noshow, offline",
                                                              Platform::EmbeddedAdNetwork::ApplySwitch);
    // Set after the switch has been applied, so the environment cannot change it.
    ads.deliverEachFrame = world_.application().isHeadless;  // headless runs stay reproducible
    ads_ = std::make_unique<Platform::EmbeddedAdNetwork>(world_, ads);
    store_ = std::make_unique<Platform::EmbeddedStore>(
        world_, *clock_, folder,
        Switched<Platform::EmbeddedStore::Options>("VELORIN_STORE", "ok, decline, fail, unavailable",
                                                   Platform::EmbeddedStore::ApplySwitch));
    notifications_ = std::make_unique<Platform::EmbeddedNotifications>(world_, *clock_, Presenter(world_), folder);
    using Prompts = Platform::EmbeddedStorePrompts;
    auto prompts = Switched<Prompts::Options>("VELORIN_REVIEW", "ok, fail-request, fail-launch", Prompts::ApplyReviewSwitch);
    // Passes the options from the review switch on as the starting point. Without that last
    // argument this call would begin from defaults and lose the first choice.
    prompts = Switched("VELORIN_UPDATE", "none, available, fail", Prompts::ApplyUpdateSwitch, prompts);
    prompts_ = std::make_unique<Prompts>(world_, prompts);

    world_.SetService<Platform::AdService>(ads_.get());
    world_.SetService<Platform::PurchaseService>(store_.get());
    world_.SetService<Platform::NotificationService>(notifications_.get());
    // One object answers for the review, the store page and the updates, so it is registered three
    // times and cleared three times.
    world_.SetService<Platform::ReviewService>(prompts_.get());
    world_.SetService<Platform::StorePage>(prompts_.get());
    world_.SetService<Platform::UpdateManager>(prompts_.get());
}

// Needs clock_, which the constructor has made before its body runs.
void Services::InstallAnalytics(const CloudOptions& options) {
    analytics_ = std::make_unique<Platform::FileAnalytics>(options.dataFolder / "analytics.jsonl", *clock_);
    world_.SetService<Platform::Analytics>(analytics_.get());
}

// Gathers the cloud settings from the caller's arguments and the build settings, where the
// caller's development identity wins. A folder named in the settings lies inside the data folder,
// while one from the caller is used as it stands: with data folder "data", "dev" means "data/dev"
// in the settings and "dev" as an argument.
CloudOptions CloudOptionsFor(const std::string& serverUrl, const std::string& devIdentity,
                             const std::filesystem::path& root, const std::filesystem::path& dataFolder) {
    CloudOptions options;
    options.serverUrl = serverUrl;
    options.dataFolder = dataFolder;
    Build build;
    Engine::FileRead settings = Engine::ReadFile(root / "config" / "build.json", Build::kMaxSettingsBytes);
    std::string error;
    // A file that is missing or bad is reported when the scene reads it; here it only means no settings.
    if (settings.ok() && build.LoadSettings(settings.text, error)) {
        options.webClientId = build.webClientId;
        if (!build.devIdentityFolder.empty()) options.devIdentityFolder = dataFolder / build.devIdentityFolder;
    }
    if (!devIdentity.empty()) options.devIdentityFolder = devIdentity;
    return options;
}

}  // namespace App

#include "app/services.h"

#include "app/sdl_clipboard.h"

#include <cstdlib>
#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "platform/ads/embedded_ad_network.h"
#include "platform/device_clock.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"
#include "platform/cloud/functions.h"
#include "platform/device_clock.h"
#include "platform/device_region.h"
#include "platform/localization.h"
#include "platform/vibration.h"
#include "platform/web_request.h"
#include "platform/notifications/embedded_notifications.h"
#include "platform/purchases/embedded_store.h"
#include "platform/store_prompts/embedded_store_prompts.h"

namespace App {
namespace {

// Applies a development switch from the environment; a value it does not take is said and ignored.
template <class Options, class Apply>
Options Switched(const char* variable, const char* values, Apply apply, Options options = {}) {
    const char* value = std::getenv(variable);
    if (value && *value && !apply(value, options))
        Engine::Log::Warning(std::string("[App] ") + variable + "=" + Engine::Quoted(value) + " is not one of " + values +
                             ": it is ignored");
    return options;
}

std::unique_ptr<Platform::NotificationPresenter> Presenter(Engine::World& world) {
    std::unique_ptr<Platform::NotificationPresenter> desktop;
    if (!world.application().isHeadless) desktop = Platform::CreateDesktopPresenter("Velorin");
    if (!desktop) Engine::Log::Info("[Notifications] No desktop notification service: reminders are logged");
    return desktop;  // null: the log
}

}  // namespace

Services::Services(Engine::World& world)
    : world_(world),
      database_(std::make_unique<Platform::EmbeddedDatabase>(world.mainThread())),
      auth_(std::make_unique<Platform::EmbeddedAuth>(world.mainThread())),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(world.mainThread())),
      functions_(std::make_unique<Platform::EmbeddedFunctions>(world.mainThread())),
      localization_(std::make_unique<Platform::Localization>(world.resources())),
      clock_(std::make_unique<Platform::SystemDeviceClock>()) {
    cloud_.database = database_.get();
    cloud_.auth = auth_.get();
    cloud_.functions = functions_.get();
    cloud_.remoteConfig = remoteConfig_.get();
    world.SetService(&cloud_);
    // Web requests go out only to a configured service; without one the locale answers.
    device_.region = Platform::DeviceRegion();
    webRequest_ = std::make_unique<Platform::HttpWebRequest>(
        world.mainThread(), std::make_shared<Platform::LocaleWebRequest>(world.mainThread(), *device_.region));
    device_.webRequest = webRequest_.get();
    world.SetService(&device_);
    localizationLoaded_ = localization_->Load();
    world.SetService(localization_.get());

    std::filesystem::path folder = Engine::PersistentDataPath();
    auto ads = Switched<Platform::EmbeddedAdNetwork::Options>("VELORIN_ADS", "ok, fail, timeout, noshow, offline",
                                                              Platform::EmbeddedAdNetwork::ApplySwitch);
    ads.deliverEachFrame = world.application().isHeadless;  // headless runs stay reproducible
    ads_ = std::make_unique<Platform::EmbeddedAdNetwork>(world, ads);
    store_ = std::make_unique<Platform::EmbeddedStore>(
        world, *clock_, folder,
        Switched<Platform::EmbeddedStore::Options>("VELORIN_STORE", "ok, decline, fail, unavailable",
                                                   Platform::EmbeddedStore::ApplySwitch));
    notifications_ = std::make_unique<Platform::EmbeddedNotifications>(world, *clock_, Presenter(world), folder);
    using Prompts = Platform::EmbeddedStorePrompts;
    auto prompts = Switched<Prompts::Options>("VELORIN_REVIEW", "ok, fail-request, fail-launch", Prompts::ApplyReviewSwitch);
    prompts = Switched("VELORIN_UPDATE", "none, available, fail", Prompts::ApplyUpdateSwitch, prompts);
    prompts_ = std::make_unique<Prompts>(world, prompts);

    world.SetService<Platform::DeviceClock>(clock_.get());
    world.SetService<Platform::AdService>(ads_.get());
    world.SetService<Platform::PurchaseService>(store_.get());
    world.SetService<Platform::NotificationService>(notifications_.get());
    world.SetService<Platform::ReviewService>(prompts_.get());
    world.SetService<Platform::StorePage>(prompts_.get());
    world.SetService<Platform::UpdateManager>(prompts_.get());

    // The desktop has no motor: a pulse is a log line. Without a window the clipboard is the process's own.
    vibration_ = std::make_unique<Platform::LoggedVibration>();
    if (world.application().isHeadless) clipboard_ = std::make_unique<Platform::MemoryClipboard>();
    else clipboard_ = std::make_unique<SdlClipboard>();
    world.SetService<Platform::Vibration>(vibration_.get());
    world.SetService<Platform::Clipboard>(clipboard_.get());
}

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
}

}  // namespace App

/*
 * Plays the part of a store app for reviews, updates and the store page by opening PromptScreen
 * dialogs and simulating a download. Answers to callers go through Later, so a callback is not run
 * inside the call that caused it. An update runs from StartUpdate through the player's answer to
 * BeginFrame, which reports progress by elapsed real time, and ends with CompleteUpdate. install_
 * holds the state that Info turns into an availability, and Report is what changes its status and
 * tells the listener. The screen_ handle is shared by the three dialogs, so only one of them can
 * be open at a time.
 */
#include "platform/store_prompts/embedded_store_prompts.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/log.h"
#include "platform/service_support/later.h"
#include "platform/store_prompts/prompt_screen.h"

namespace Platform {
namespace {

using Engine::Format;
using Engine::Quoted;

constexpr double kProgressEvery = 0.5;  // seconds between download reports

}  // namespace

bool EmbeddedStorePrompts::ApplyReviewSwitch(std::string_view value, Options& options) {
    if (value == "ok") options.review = Options::Review::Ok;
    else if (value == "fail-request") options.review = Options::Review::FailRequest;
    else if (value == "fail-launch") options.review = Options::Review::FailLaunch;
    else return false;
    return true;
}

// The "fail" value breaks the check itself: Info then gives availability Unknown with an error
// text, which also makes StartUpdate refuse.
bool EmbeddedStorePrompts::ApplyUpdateSwitch(std::string_view value, Options& options) {
    if (value == "none") options.update = Options::Update::None;
    else if (value == "available") options.update = Options::Update::Available;
    else if (value == "fail") options.update = Options::Update::CheckFails;
    else return false;
    return true;
}

// BeginFrame is the System override that moves the download on, so without this registration an
// accepted update would stay at Pending.
EmbeddedStorePrompts::EmbeddedStorePrompts(Engine::World& world, Options options)
    : world_(world), options_(std::move(options)) {
    world.AddSystem(this);
}

// The flag goes false before the screen is destroyed, because destroying an unanswered dialog
// answers it as declined, and that answer can post more work through Later with the same flag.
EmbeddedStorePrompts::~EmbeddedStorePrompts() {
    *alive_ = false;
    if (PromptScreen* screen = screen_.Get()) world_.Destroy(&screen->gameObject());
}

PromptScreen* EmbeddedStorePrompts::screen() const { return screen_.Get(); }

// Hands alive_ along with the work, tying what is posted to this object's lifetime.
void EmbeddedStorePrompts::Later(std::function<void()> work) { RunLater(world_, alive_, std::move(work)); }

void EmbeddedStorePrompts::RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) {
    if (options_.review == Options::Review::FailRequest) {
        Engine::Log::Warning("[Review] The review information could not be had: NetworkError");
        return Later([done] { done(ReviewErrorCode::NetworkError, {}); });
    }
    // The counter goes up before it is used, so the first token is "review-1". A request that
    // fails returns earlier and uses up no number.
    ReviewInfo info{Format("review-{0}", ++issued_)};
    Later([done, info] { done(ReviewErrorCode::NoError, info); });
}

void EmbeddedStorePrompts::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
    // Captures by reference because it is only called inside this method; the posted work outlives
    // the call, so it takes its own copies of done and code.
    auto fail = [&](ReviewErrorCode code, const std::string& why) {
        Engine::Log::Warning(std::string("[Review] The review flow did not open (") + ReviewErrorCodeName(code) + "): " + why);
        Later([done, code] { done(code); });
    };
    // A token needs the prefix and something after it: "review-1" passes, while "review-" and an
    // empty token do not.
    bool issued = info.token.rfind("review-", 0) == 0 && info.token != "review-";
    if (!issued) return fail(ReviewErrorCode::InvalidRequest, "the review information was not issued by this store");
    if (options_.review == Options::Review::FailLaunch) return fail(ReviewErrorCode::InternalError, "the store failed");
    // Nothing here resets screen_, so this test relies on the handle going empty once the earlier
    // dialog is destroyed.
    if (screen_) return fail(ReviewErrorCode::InternalError, "another store dialog is open");
    // The last two values are button indexes: Back presses 0, "Not now", and button 1, "Submit",
    // waits until a star is chosen.
    PromptScreen::Look look{"Rate " + options_.appName, "Enjoying it? Tap a star to rate it in the store.", true,
                            {"Not now", "Submit"}, 0, 1};
    std::weak_ptr<bool> alive = alive_;
    screen_ = PromptScreen::Open(world_, "RateScreen", look, [this, alive, done](int button, int stars) {
        // The dialog and this object have separate lifetimes, so the weak pointer is tested before
        // any member is used.
        if (alive.expired()) return;
        if (button == 1) Engine::Log::Info(Format("[Review] Rated {0} stars", stars));
        else Engine::Log::Info("[Review] Closed without a rating");
        Later([done] { done(ReviewErrorCode::NoError); });
    });
}

// The request is logged even when another dialog is open; only the page itself is then left out.
void EmbeddedStorePrompts::OpenStorePage() {
    Engine::Log::Info("[Store] The store page of " + Quoted(options_.appName) + " opens");
    if (screen_) return;
    // Decided once and captured by the callback, so the button's action matches the caption the
    // player saw even if install_ changes while the page is open.
    bool update = options_.update == Options::Update::Available && install_.status != InstallStatus::Installed;
    PromptScreen::Look look{options_.appName,
                            update ? Format("Arcade  |  4.6 stars\nVersion {0} is out: update to play it.",
                                            options_.availableVersionCode)
                                   : std::string("Arcade  |  4.6 stars\nYou have the latest version."),
                            false,
                            {"Back", update ? "Update" : "Open"},
                            0,
                            -1};
    std::weak_ptr<bool> alive = alive_;
    screen_ = PromptScreen::Open(world_, "StorePageScreen", look, [this, alive, update](int button, int) {
        if (alive.expired()) return;
        if (button == 1 && update)
            Engine::Log::Info(Format("[Store] Version {0} would be installed from the store page now",
                                     options_.availableVersionCode));
    });
}

// Derives the availability from the options and install_. A canceled install counts as Available
// again, so the player can be asked once more, while Pending, Downloading and Downloaded give
// InProgress. Once Installed, nothing is on offer.
UpdateInfo EmbeddedStorePrompts::Info() const {
    switch (options_.update) {
        case Options::Update::CheckFails: return {UpdateAvailability::Unknown, 0, 0, "The store cannot be reached"};
        case Options::Update::None: return {UpdateAvailability::NotAvailable, 0, 0, ""};
        case Options::Update::Available: break;
    }
    if (install_.status == InstallStatus::Installed) return {UpdateAvailability::NotAvailable, 0, 0, ""};
    bool running = install_.status == InstallStatus::Pending || install_.status == InstallStatus::Downloading ||
                   install_.status == InstallStatus::Downloaded;
    return {running ? UpdateAvailability::InProgress : UpdateAvailability::Available, options_.availableVersionCode,
            options_.updateBytes, ""};
}

void EmbeddedStorePrompts::CheckForUpdate(std::function<void(const UpdateInfo&)> done) {
    // Taken at the time of the call, so the answer describes that moment and not the later frame
    // in which it is delivered.
    UpdateInfo info = Info();
    if (!info.error.empty()) Engine::Log::Warning("[Update] The check failed: " + info.error);
    Later([done, info] { done(info); });
}

void EmbeddedStorePrompts::StartUpdate(const UpdateInfo& info, std::function<void(const InstallState&)> onState) {
    // Asks Info again instead of reading the info argument, which may be out of date by now. A
    // refusal is posted straight to this caller's listener and not through Report, so the state
    // and listener of an update already under way are untouched.
    if (Info().availability != UpdateAvailability::Available || screen_) {
        Engine::Log::Warning("[Update] No update to start now");
        Later([onState] { onState({InstallStatus::Failed, 0, 0}); });
        return;
    }
    onState_ = std::move(onState);
    // Clears what an earlier canceled attempt left. Until the player answers, Info still says
    // Available, and it is the open screen that turns away a second start.
    install_ = {InstallStatus::Unknown, 0, options_.updateBytes};
    // The shift by 20 turns bytes into whole megabytes: the default 24 << 20 bytes shows as 24 MB.
    PromptScreen::Look look{"Update available",
                            Format("Version {0} of {1} is ready ({2} MB). It downloads while you play.",
                                   options_.availableVersionCode, options_.appName, options_.updateBytes >> 20),
                            false,
                            {"Not now", "Update"},
                            0,
                            -1};
    std::weak_ptr<bool> alive = alive_;
    screen_ = PromptScreen::Open(world_, "UpdateScreen", look, [this, alive](int button, int) {
        if (alive.expired()) return;
        if (button != 1) {
            Engine::Log::Info("[Update] The player put the update off");
            return Report(InstallStatus::Canceled);
        }
        // Setting the start time is what switches BeginFrame on. With reportedBytes_ at -1, its
        // next run reports at once instead of waiting for a full step.
        downloadStarted_ = world_.time().realtimeSinceStartup;
        reportedBytes_ = -1;
        Report(InstallStatus::Pending);
    });
}

// State and listener are copied before posting, so each delivery carries the status of its own
// moment. CompleteUpdate needs this: it reports Installing and Installed back to back, and both
// must arrive as themselves.
void EmbeddedStorePrompts::Report(InstallStatus status) {
    install_.status = status;
    InstallState state = install_;
    auto onState = onState_;
    if (onState) Later([onState, state] { onState(state); });
}

void EmbeddedStorePrompts::BeginFrame() {
    // A negative start time means that no download is running.
    if (downloadStarted_ < 0) return;
    double elapsed = world_.time().realtimeSinceStartup - downloadStarted_;
    double share = std::clamp(elapsed / options_.downloadSeconds, 0.0, 1.0);
    int64_t bytes = static_cast<int64_t>(share * static_cast<double>(options_.updateBytes));
    // The bytes that arrive in one reporting interval. With the defaults, 25165824 * 0.5 / 3 gives
    // 4194304, so a report goes out about every 4 MB.
    int64_t step = static_cast<int64_t>(options_.updateBytes * kProgressEvery / options_.downloadSeconds);
    // The end is exempt from the step, so the final Downloading report with the full byte count
    // goes out before Downloaded.
    if (share < 1 && reportedBytes_ >= 0 && bytes - reportedBytes_ < step) return;
    reportedBytes_ = bytes;
    install_.bytesDownloaded = bytes;
    Report(InstallStatus::Downloading);
    if (share >= 1) {
        // Stops the clock so that Downloaded is reported once; the status then waits for
        // CompleteUpdate.
        downloadStarted_ = -1;
        Engine::Log::Info(Format("[Update] Version {0} is downloaded", options_.availableVersionCode));
        Report(InstallStatus::Downloaded);
    }
}

void EmbeddedStorePrompts::CompleteUpdate() {
    // Calling this early, or a second time after Installed, only logs a warning and reports
    // nothing.
    if (install_.status != InstallStatus::Downloaded) {
        Engine::Log::Warning("[Update] Nothing downloaded to install");
        return;
    }
    Report(InstallStatus::Installing);
    // A desktop game cannot replace itself while it runs: the store installs it for the next start.
    Engine::Log::Info(Format("[Update] Version {0} is installed for the next start", options_.availableVersionCode));
    Report(InstallStatus::Installed);
}

}  // namespace Platform

/*
 * Plays out the life of an advert on a clock of frames. Load records how and when a request will
 * be answered, BeginFrame answers the loads that are due, and Show opens a screen whose callbacks
 * drive the rest. What the listener hears is posted to thread_, not called from Load or Show. Both
 * threads meet in a Slot, whose mutex guards state, listener and creative. The advert, the posted
 * reports and the screen callbacks share its ownership, while the network's list holds weak
 * pointers and keeps no slot alive.
 */
#include "platform/ads/embedded_ad_network.h"

#include <algorithm>

#include "engine/assert.h"
#include "engine/format.h"
#include "engine/log.h"
#include "platform/ads/advert_creative.h"
#include "platform/ads/advert_screen.h"

namespace Platform {
namespace {

using Engine::Quoted;

const char* const kHouse = "EmbeddedHouse";
const char* const kExchange = "EmbeddedExchange";

std::string UnitPrefix(AdFormat format) { return std::string("emb-") + AdFormatName(format) + "-"; }

std::string Describe(AdFormat format, const std::string& unitId) {
    std::string name = format == AdFormat::Rewarded ? "Rewarded" : "Interstitial";
    return name + " advert " + Quoted(unitId);
}

}  // namespace

// One advert unit's state, shared by the advert, the network's frame and the report thread.
struct EmbeddedAdNetwork::Slot {
    // A load goes from Idle through Loading to Loaded, and Show moves it on to Showing until the
    // screen closes and it is Idle again. A failed load, or a showing refused under FailToShow,
    // also ends in Idle, and a Loaded slot may be loaded afresh.
    enum class State { Idle, Loading, Loaded, Showing };

    AdFormat format;
    std::string unitId;
    bool test;

    std::mutex mutex;  // guards the three below
    std::shared_ptr<AdListener> listener;
    State state = State::Idle;
    std::shared_ptr<const AdvertCreative> creative;

    void Set(State s) {
        std::lock_guard lock(mutex);
        state = s;
    }

    // Main thread only: the load under way and how it will be answered.
    double answerAt = 0;
    std::optional<AdError> failure;
};

// A thin handle: the network does the work on the shared slot, which can outlive this object while
// a report or a screen still holds it.
class EmbeddedAdNetwork::EmbeddedAdvert : public Advert {
public:
    EmbeddedAdvert(EmbeddedAdNetwork& network, std::shared_ptr<Slot> slot)
        : network_(network), slot_(std::move(slot)) {
        ++network_.adverts_;
    }
    ~EmbeddedAdvert() override {
        // Reports still queued look the listener up when they run, so clearing it here silences
        // them once the advert is gone.
        SetListener(nullptr);
        --network_.adverts_;
    }

    AdFormat format() const override { return slot_->format; }
    const std::string& unitId() const override { return slot_->unitId; }
    void SetListener(std::shared_ptr<AdListener> listener) override {
        std::lock_guard lock(slot_->mutex);
        slot_->listener = std::move(listener);
    }
    void Load(const AdRequest&) override { network_.Load(slot_); }
    bool IsLoaded() const override {
        std::lock_guard lock(slot_->mutex);
        return slot_->state == Slot::State::Loaded;
    }
    void Show() override { network_.Show(slot_); }

private:
    EmbeddedAdNetwork& network_;  // a service that outlives its adverts
    std::shared_ptr<Slot> slot_;
};

bool EmbeddedAdNetwork::ApplySwitch(std::string_view value, Options& options) {
    if (value == "ok") options.behaviour = Behaviour::Serve;
    else if (value == "fail") options.behaviour = Behaviour::FailToLoad;
    else if (value == "timeout") options.behaviour = Behaviour::TimeOut;
    else if (value == "noshow") options.behaviour = Behaviour::FailToShow;
    else if (value == "offline") options.network = false;
    else return false;
    return true;
}

EmbeddedAdNetwork::EmbeddedAdNetwork(Engine::World& world, Options options) : world_(world), options_(options) {
    world.AddSystem(this);
}

EmbeddedAdNetwork::~EmbeddedAdNetwork() {
    *alive_ = false;
    if (AdvertScreen* screen = screen_.Get()) world_.Destroy(&screen->gameObject());
    // An advert left over would keep a dangling network_ and write to adverts_ from its
    // destructor.
    VELORIN_ASSERT(adverts_ == 0, "[Ads] The advertising service went before the adverts it made");
}

AdvertScreen* EmbeddedAdNetwork::screen() const { return screen_.Get(); }

void EmbeddedAdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    if (done) initializeDone_.push_back(std::move(done));
    StartInitialization();
}

void EmbeddedAdNetwork::StartInitialization() {
    // Only the first call sets the time, so a repeated Initialize or a Load cannot push it back.
    if (!initializeAt_) initializeAt_ = Now() + options_.initializeSeconds;
}

std::vector<std::string> EmbeddedAdNetwork::MediationNetworks() const { return {kHouse, kExchange}; }

void EmbeddedAdNetwork::SetConsent(const std::string& network, bool granted) {
    auto names = MediationNetworks();
    if (std::find(names.begin(), names.end(), network) == names.end()) {
        Engine::Log::Warning("[Ads] No mediation network " + Quoted(network) + " to take consent for");
        return;
    }
    // Dropping the old entry first keeps one answer per network: granted and then denied leaves a
    // single denied.
    std::erase_if(consent_, [&](auto& c) { return c.first == network; });
    consent_.emplace_back(network, granted);
    Engine::Log::Info("[Ads] Consent for " + Quoted(network) + ": " + (granted ? "granted" : "denied"));
}

std::unique_ptr<Advert> EmbeddedAdNetwork::CreateAdvert(AdFormat format, const std::string& unitId) {
    auto slot = std::make_shared<Slot>();
    slot->format = format;
    slot->unitId = unitId;
    slot->test = unitId == (format == AdFormat::Rewarded ? TestUnitIds().rewarded : TestUnitIds().interstitial);
    std::erase_if(slots_, [](auto& s) { return s.expired(); });
    slots_.push_back(slot);
    return std::make_unique<EmbeddedAdvert>(*this, std::move(slot));
}

AdUnitIds EmbeddedAdNetwork::TestUnitIds() const { return {"emb-rewarded-test", "emb-interstitial-test"}; }

void EmbeddedAdNetwork::Load(const std::shared_ptr<Slot>& slot) {
    {
        std::lock_guard lock(slot->mutex);
        // A Loaded slot passes this check: loading again discards its creative, and IsLoaded is
        // false until the new answer.
        if (slot->state == Slot::State::Loading || slot->state == Slot::State::Showing) {
            Engine::Log::Info("[Ads] " + Describe(slot->format, slot->unitId) + " is already loading or on screen");
            return;
        }
        slot->state = Slot::State::Loading;
        slot->creative.reset();
    }
    // Answer holds back loads until initialization is over, so a Load without an earlier
    // Initialize has to start it.
    StartInitialization();
    double wait = options_.loadSeconds;
    slot->failure.reset();
    // The order of the checks decides which error is reported: a wrong id comes before a missing
    // connection, and that before the chosen behaviour. A rewarded slot with the id
    // "emb-interstitial-test" does not start with its own prefix, so it fails here.
    if (slot->unitId.rfind(UnitPrefix(slot->format), 0) != 0) {
        slot->failure = AdError{AdErrorCode::InvalidRequest, "The unit id " + Quoted(slot->unitId) + " is not a " +
                                                                 AdFormatName(slot->format) + " unit of this network"};
        wait = 0;
    } else if (!options_.network) {
        slot->failure = AdError{AdErrorCode::NetworkError, "No network connection"};
    } else if (options_.behaviour == Behaviour::FailToLoad) {
        slot->failure = AdError{AdErrorCode::NoFill, "No advert to show"};
    } else if (options_.behaviour == Behaviour::TimeOut) {
        slot->failure = AdError{AdErrorCode::Timeout, Engine::Format("No answer within {0} s", options_.timeoutSeconds)};
        wait = options_.timeoutSeconds;
    }
    // With the defaults, a first load at 10.0 s sets initialization for 10.3 and its answer for
    // 11.5; the first frame at or past that time gives it.
    slot->answerAt = Now() + wait;
    Engine::Log::Info("[Ads] Loading the " + Describe(slot->format, slot->unitId));
}

void EmbeddedAdNetwork::BeginFrame() {
    Answer();
    if (options_.deliverEachFrame) thread_.Flush();
}

void EmbeddedAdNetwork::Answer() {
    double now = Now();
    if (!initializeAt_ || now < *initializeAt_) return;  // loads wait for initialization
    if (!initializeDone_.empty()) {
        std::vector<AdapterStatus> adapters{
            {kHouse, true, "Ready"},
            {kExchange, options_.network, options_.network ? "Ready" : "Cannot reach the exchange"}};
        for (auto& done : initializeDone_)
            thread_.Post([done = std::move(done), adapters] { done(adapters); });
        initializeDone_.clear();
    }
    for (auto& weak : slots_) {
        std::shared_ptr<Slot> slot = weak.lock();
        if (!slot || slot->answerAt > now) continue;
        bool loading;
        {
            // The lock is released before Answer(slot), which can take the same mutex through Set;
            // holding it across that call would deadlock.
            std::lock_guard lock(slot->mutex);
            loading = slot->state == Slot::State::Loading;
        }
        if (loading) Answer(slot);
    }
}

void EmbeddedAdNetwork::Answer(const std::shared_ptr<Slot>& slot) {
    // A successful load stays Loading until its creative is painted on the other thread. Without
    // this far-off time the next frame could answer it again and use up another product.
    slot->answerAt = 1e300;  // answered once
    std::string what = Describe(slot->format, slot->unitId);
    if (slot->failure) {
        AdError error = *slot->failure;
        Engine::Log::Warning("[Ads] The " + what + " failed to load: " + AdErrorCodeName(error.code) + ", " + error.message);
        // Idle comes before the report, so a Load made in response is not turned away as already
        // loading.
        slot->Set(Slot::State::Idle);
        Report(slot, [error](AdListener& l) { l.OnAdFailedToLoad(error); });
        return;
    }
    int product = served_++;
    // The creative is painted here, on the report thread, as a download would arrive there.
    thread_.Post([slot, product] {
        auto creative = std::make_shared<const AdvertCreative>(PaintAdvert(product));
        std::shared_ptr<AdListener> listener;
        {
            std::lock_guard lock(slot->mutex);
            if (slot->state != Slot::State::Loading) return;
            slot->creative = std::move(creative);
            slot->state = Slot::State::Loaded;
            // Copied under the lock and called after it: the listener may call IsLoaded or
            // SetListener, which lock the same mutex, and the copy keeps it alive during the call.
            listener = slot->listener;
        }
        Engine::Log::Info("[Ads] The " + Describe(slot->format, slot->unitId) + " is loaded");
        if (listener) listener->OnAdLoaded();
    });
}

// Delivers one call to the listener set at the time of delivery, not of posting. The captured slot
// is still there if the advert has gone meanwhile; with no listener the report is dropped.
void EmbeddedAdNetwork::Report(const std::shared_ptr<Slot>& slot, std::function<void(AdListener&)> call) {
    thread_.Post([slot, call = std::move(call)] {
        std::shared_ptr<AdListener> listener;
        {
            std::lock_guard lock(slot->mutex);
            listener = slot->listener;
        }
        if (listener) call(*listener);
    });
}

void EmbeddedAdNetwork::Show(const std::shared_ptr<Slot>& slot) {
    std::string what = Describe(slot->format, slot->unitId);
    // Some callers hold the slot's mutex. That works because this only posts; the report takes the
    // lock later, on its own thread.
    auto fail = [&](AdErrorCode code, std::string message) {
        Engine::Log::Warning("[Ads] The " + what + " failed to show: " + AdErrorCodeName(code) + ", " + message);
        Report(slot, [error = AdError{code, std::move(message)}](AdListener& l) { l.OnAdFailedToShow(error); });
    };
    std::shared_ptr<const AdvertCreative> creative;
    {
        std::lock_guard lock(slot->mutex);
        if (slot->state != Slot::State::Loaded) return fail(AdErrorCode::NotReady, "The advert is not loaded");
        // This refusal leaves the slot Loaded with its creative, so the same advert can be shown
        // once the screen is free.
        if (screen_) return fail(AdErrorCode::AlreadyShowing, "Another advert is on screen");
        // Moving the creative out makes a load good for one showing; under FailToShow it is used
        // up as well, and a new Load is needed.
        creative = std::move(slot->creative);
        slot->state = options_.behaviour == Behaviour::FailToShow ? Slot::State::Idle : Slot::State::Showing;
    }
    if (options_.behaviour == Behaviour::FailToShow) return fail(AdErrorCode::InternalError, "The advert could not be shown");

    bool rewarded = slot->format == AdFormat::Rewarded;
    AdvertScreen::Playback playback{slot->format, rewarded ? options_.rewardedSeconds : options_.interstitialSeconds,
                                    rewarded ? options_.rewardedClosableAfter : options_.interstitialClosableAfter,
                                    options_.impressionAfter, slot->test};
    // Should the screen call back after the network is gone, the weak pointer has expired with
    // alive_, and each callback checks it before using this.
    std::weak_ptr<bool> alive = alive_;
    AdvertScreen::Callbacks callbacks;
    callbacks.impression = [this, alive, slot] {
        if (alive.expired()) return;
        AdValue value{slot->format == AdFormat::Rewarded ? 14000 : 6000, "USD"};
        // Both calls go in one report, so the paid event follows the impression and reaches the
        // same listener.
        Report(slot, [value](AdListener& l) {
            l.OnAdDidRecordImpression();
            l.OnPaidEvent(value);
        });
    };
    callbacks.rewarded = [this, alive, slot, what] {
        if (alive.expired()) return;
        Engine::Log::Info("[Ads] The " + what + " played to its end: reward earned");
        Report(slot, [](AdListener& l) { l.OnAdRewarded({"Reward", 1}); });
    };
    callbacks.closed = [this, alive, slot, what] {
        if (alive.expired()) return;
        Engine::Log::Info("[Ads] The " + what + " was closed");
        slot->Set(Slot::State::Idle);
        Report(slot, [](AdListener& l) { l.OnAdClosed(); });
    };
    Engine::Log::Info("[Ads] Showing the " + what);
    screen_ = AdvertScreen::Open(world_, *creative, playback, std::move(callbacks));
    Report(slot, [](AdListener& l) { l.OnAdOpening(); });
}

}  // namespace Platform

#pragma once
// The advertising service of this machine: an embedded network that behaves like a real one. Loads take
// time and can fail or time out; every report is delivered on the network's own thread; a shown advert
// is a real screen of the game (advert_screen.h). Its time is the world's real time, read each frame,
// so a headless run or a test steps it with the frames.
//
// Unit ids: "emb-rewarded-..." and "emb-interstitial-..." name units of that format; any other id is an
// invalid request. The test units (TestUnitIds) serve adverts marked "Test Ad".
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/world.h"
#include "platform/ads/ad_service.h"
#include "platform/service_support/service_thread.h"

namespace Platform {

class AdvertScreen;

// How the embedded network behaves; the development switch sets the first two.
struct EmbeddedAdOptions {
    enum class Behaviour {
        Serve,       // loads succeed
        FailToLoad,  // every load reports no fill
        TimeOut,     // no load is answered: each fails when the wait runs out
        FailToShow,  // loads succeed, showing fails
    };
    Behaviour behaviour = Behaviour::Serve;
    bool network = true;  // false: no connection (loads fail with a network error)
    double initializeSeconds = 0.3;
    double loadSeconds = 1.5;
    double timeoutSeconds = 8;  // how long an unanswered load waits
    double rewardedSeconds = 15, rewardedClosableAfter = 5;
    double interstitialSeconds = 5, interstitialClosableAfter = 3;
    double impressionAfter = 1;
    // Each frame waits until the reports posted so far have been delivered, still on the network's
    // thread: a headless run on a stepped clock then sees them in the same frames every time.
    bool deliverEachFrame = false;
};

class EmbeddedAdNetwork : public AdService, public Engine::System {
public:
    using Options = EmbeddedAdOptions;
    using Behaviour = EmbeddedAdOptions::Behaviour;

    // The development switch (VELORIN_ADS): "ok", "fail", "timeout", "noshow" or "offline" set the
    // options; false, and nothing changed, for any other value.
    static bool ApplySwitch(std::string_view value, Options& options);

    explicit EmbeddedAdNetwork(Engine::World& world, Options options = {});
    // Every advert it made must be gone first.
    ~EmbeddedAdNetwork() override;

    void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) override;
    std::vector<std::string> MediationNetworks() const override;
    void SetConsent(const std::string& network, bool granted) override;
    std::unique_ptr<Advert> CreateAdvert(AdFormat format, const std::string& unitId) override;
    AdUnitIds TestUnitIds() const override;
    bool HasNetwork() const override { return options_.network; }

    // Answers the loads whose time has come (and waits for the reports, with deliverEachFrame).
    void BeginFrame() override;

    // Waits until every report posted so far has been delivered (tests, the development scene).
    void Flush() { thread_.Flush(); }
    // Whether the calling thread is the one reports come on.
    bool OnReportThread() const { return thread_.IsCurrent(); }
    // The advert on screen, or null.
    AdvertScreen* screen() const;
    const Options& options() const { return options_; }

private:
    struct Slot;
    class EmbeddedAdvert;
    friend class EmbeddedAdvert;

    double Now() const { return world_.time().realtimeSinceStartup; }
    void StartInitialization();
    void Load(const std::shared_ptr<Slot>& slot);
    void Show(const std::shared_ptr<Slot>& slot);
    void Answer();
    void Report(const std::shared_ptr<Slot>& slot, std::function<void(AdListener&)> call);
    void Answer(const std::shared_ptr<Slot>& slot);

    Engine::World& world_;
    Options options_;
    std::vector<std::weak_ptr<Slot>> slots_;
    Engine::Handle<AdvertScreen> screen_;
    std::optional<double> initializeAt_;  // when initialization completes; none before it starts
    std::vector<std::function<void(const std::vector<AdapterStatus>&)>> initializeDone_;
    std::vector<std::pair<std::string, bool>> consent_;
    int adverts_ = 0;  // alive
    int served_ = 0;  // adverts loaded so far: picks the next product
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ServiceThread thread_{"velorin-ads"};  // last: it goes first, delivering what is left
};

}  // namespace Platform

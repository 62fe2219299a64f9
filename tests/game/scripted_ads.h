#pragma once
// An advertising service for tests: adverts load when the test says so, and report what the test makes
// them report, on a thread of their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_service.h"

namespace Testing {

// Adverts that load when told and report what the test makes them report, on another thread.
class ScriptedAds : public Platform::AdService {
public:
    class Unit : public Platform::Advert {
    public:
        Unit(Platform::AdFormat format, std::string id) : format_(format), id_(std::move(id)) {}
        Platform::AdFormat format() const override { return format_; }
        const std::string& unitId() const override { return id_; }
        void SetListener(std::shared_ptr<Platform::AdListener> l) override { listener = std::move(l); }
        void Load(const Platform::AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++shows;
            loaded = false;
        }
        // Runs the reports on a thread of their own and waits for it.
        template <class F>
        void Report(F f) {
            std::thread([&] {
                if (listener) f(*listener);
            }).join();
        }

        std::shared_ptr<Platform::AdListener> listener;
        int loads = 0, shows = 0;
        bool loaded = false;

    private:
        Platform::AdFormat format_;
        std::string id_;
    };

    void Initialize(std::function<void(const std::vector<Platform::AdapterStatus>&)> done) override {
        std::thread([done] { done({{"House", true, ""}, {"Exchange", false, ""}}); }).join();
    }
    std::vector<std::string> MediationNetworks() const override { return {"House", "Exchange"}; }
    void SetConsent(const std::string& network, bool granted) override { consent[network] = granted; }
    std::unique_ptr<Platform::Advert> CreateAdvert(Platform::AdFormat format,
                                                   const std::string& unitId) override {
        auto unit = std::make_unique<Unit>(format, unitId);
        (format == Platform::AdFormat::Rewarded ? rewarded : interstitial) = unit.get();
        return unit;
    }
    Platform::AdUnitIds TestUnitIds() const override { return {"test-rewarded", "test-interstitial"}; }
    bool HasNetwork() const override { return network; }

    Unit* rewarded = nullptr;  // made by the advertiser, which owns them
    Unit* interstitial = nullptr;
    std::map<std::string, bool> consent;
    bool network = true;
};

}  // namespace Testing

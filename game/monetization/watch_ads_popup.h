#pragma once
// Gems for a rewarded advert: the balance's store offer 1 tells how many. The watch button shows the
// advert (or "LoadingAds" while none is ready); watched to its end, the popup closes agreed and the gems
// fly to the counter, and are added and saved when they arrive. A reward that comes after the popup was
// taken away (the back key during the advert) is paid all the same. Taken from the "Popups" pool as
// "WatchAds".
//
// Lifecycle:
//   1. InjectDependencies  the advertiser (by type), the "Messages" pool, the gem counter (by type)
//   2. OnGet               the answer cleared, afterGet set; "LoadingAds" messages go when it closes; a
//                          frame later the count of store offer 1 is read and shown
//   3. OnReturn            agreed: "[WatchAds] CountToGive: {0}" and the flight after 0.1 s
#include <cstdint>

#include "engine/handle.h"
#include "game/popup.h"

namespace Engine {
class Label;
class RectTransform;
}  // namespace Engine
namespace Framework {
class Pool;
}

namespace Velorin {

class Advertiser;
class Gems;

class WatchAdsPopup : public Popup {
public:
    static constexpr int32_t kStoreOfferId = 1;
    static constexpr float kFlightDelay = 0.1f;

    Engine::Label* gemsCountLabel = nullptr;  // in the popup's tree
    int32_t countToGive = 0;
    bool afterGet = false;
    Engine::Handle<Advertiser> advertiser;  // null: the one of the world
    Engine::Handle<Framework::Pool> messages;
    Engine::Handle<Gems> gems;
    // Where the gems fly from (the rocket HUD); null: the popup's count.
    Engine::Handle<Engine::RectTransform> flightFrom;

    void OnWatchButtonClick();

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

private:
    Engine::Routine ReadCount_Routine();
    void Rewarded();
    void Pay();
};

}  // namespace Velorin

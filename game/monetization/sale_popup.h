#pragma once
// The sale: the 5000-gem pack at its discount, its parts coming out one after the other, and a countdown
// to the end of the day's sale (local midnight). The pack's button buys it through the Purchaser; the gems
// bought fly from the pack to the gem counter (one in ten), are added and saved, the purchase is then
// confirmed and the popup closes agreed. Every purchase failure is reported to the analytics. Taken from
// the "Popups" pool as "Sale".
//
// Lifecycle:
//   1. InjectDependencies  the "Purchaser" (GemsBought and Failed heard until the popup goes), the gem
//                          counter (found by type), the pack's taps
//   2. OnGet               "OpenSalePopup" logged, the bubbles hidden, the pack filled a frame later, the
//                          bubbles' cascade
//   3. Update              the countdown
#include <cstdint>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "game/popup.h"
#include "game/screens/bubble.h"
#include "platform/purchases/purchase_service.h"

namespace Engine {
class Label;
}
namespace Platform {
class DeviceClock;
}

namespace Velorin {

class Gems;
class Purchaser;
class ShopItem;

class SalePopup : public Popup {
public:
    static constexpr int32_t kSaleGems = 5000;
    static constexpr int32_t kItemPosition = 2;  // the pack's picture
    static constexpr float kFlightDelay = 0.5f;
    static constexpr float kFlightCountCoef = 0.1f;

    // --- template data (parts of the popup's own tree) ---
    ShopItem* shopItem = nullptr;
    Engine::Label* discountLabel = nullptr;
    Engine::Label* timerLabel = nullptr;
    std::vector<Bubble> bubbles;
    Engine::Handle<Purchaser> purchaser;     // null: the director's
    Engine::Handle<Gems> gems;               // null: the one on screen
    Platform::DeviceClock* clock = nullptr;  // null: the world's

    // Seconds from the local time of day to the next local midnight (1 ... 86400).
    static int64_t SecondsToMidnight(int hour, int minute, int second);
    // "H:MM:SS".
    static std::string TimeLeftText(int64_t seconds);

    void Buy();
    void Purchaser_GemsBought(int32_t gems);
    void Purchaser_Failed(const std::string& id, Platform::PurchaseFailureReason reason);

    void InjectDependencies() override;
    void OnGet() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine DelayedFill_Routine();
    void ShowTimeLeft();
};

}  // namespace Velorin

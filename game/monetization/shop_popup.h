#pragma once
// The shop: the balance's gem packs, each with the store's price. A tap on a pack buys it through the
// Purchaser; when the store reports the gems bought while the shop is on screen, they fly from that pack
// to the gem counter (one gem in ten), are added and saved, and the purchase is then confirmed. Below the
// packs, while adverts are not removed, the removal of adverts is for sale too. Taken from the "Popups"
// pool as "Shop".
//
// Lifecycle:
//   1. InjectDependencies  the "Purchaser" (its GemsBought heard until the popup goes), the gem counter
//                          (found by type), each pack's taps as the list prepares it
//   2. OnGet               the list emptied (ItemsPopup); presented: Fill
#include <cstdint>

#include "engine/handle.h"
#include "game/screens/items_popup.h"

namespace Engine {
class GameObject;
class Label;
class ScrollRect;
}  // namespace Engine
namespace Framework {
class ScrollRoller;
}

namespace Velorin {

class Gems;
class Purchaser;

class ShopPopup : public ItemsPopup {
public:
    static constexpr float kFlightDelay = 0.5f;
    static constexpr float kFlightCountCoef = 0.1f;

    Engine::Handle<Engine::ScrollRect> scrollRect;
    Engine::Handle<Framework::ScrollRoller> scrollRoller;
    Engine::Handle<Purchaser> purchaser;             // null: the director's
    Engine::Handle<Gems> gems;                       // null: the one on screen
    Engine::Handle<Engine::GameObject> removeAdsGo;  // shown while adverts are not removed
    Engine::Label* removeAdsPrice = nullptr;         // in the popup's tree

    void OnRemoveAdsClick();
    // Gems for an advert: the "WatchAds" popup over the shop.
    void OnFreeGemsClick();
    void OnGet() override;

    void Fill() override;
    void Item_Clicked(int32_t gems);
    void Purchaser_GemsBought(int32_t gems);

    void InjectDependencies() override;

protected:
    void OnDestroy() override;

private:
    void ShowRemoveAds();
};

}  // namespace Velorin

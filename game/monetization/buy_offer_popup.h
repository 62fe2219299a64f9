#pragma once
// One offer up close: a single offer cell (index 0) with its stage, and the action button that repeats a
// tap on it (buy and equip, equip, or the sale when the gems are short). A first tap on the cell tries the
// offer on (Try with its id) and selects it. Buying and equipping go through the player
// (offer_actions.h) and the cell shows its new stage. Below it, the offers of the same kind the player
// owns, the equipped one marked. Taken from the "Popups" pool as "BuyOffer".
#include <cstdint>

#include "engine/event.h"
#include "engine/handle.h"
#include "game/data/offer_data.h"
#include "game/popup.h"

namespace Engine {
class GameObject;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
class Items;
class Sprites;
}  // namespace Framework

namespace Velorin {

class OfferItem;

class BuyOfferPopup : public Popup {
public:
    // --- template data (parts of the popup's own tree) ---
    Engine::Handle<Framework::Items> items;      // the list of the one cell
    Engine::Handle<Framework::Items> skinItems;  // the owned offers of the kind (SkinItem)
    Engine::Handle<Framework::Sprites> offers;   // null: the director's "Offers"
    Framework::Button* actionButton = nullptr;
    Engine::Label* actionLabel = nullptr;
    Engine::Label* nameLabel = nullptr;

    Data::OfferData offerData;
    Engine::Event<int32_t> Try;  // the rocket shows the offer

    // Shows the offer; call after taking the popup.
    void Init(const Data::OfferData& offer);
    // The cell shown, or null.
    OfferItem* Item() const;
    void OnActionButtonClick();

    void InjectDependencies() override;

protected:
    void Awake() override;

private:
    void Item_Clicked(const Data::OfferData& offer);
    void Item_Buy(const Data::OfferData& offer);
    void Item_Equip(const Data::OfferData& offer);
    // The action button and the owned offers follow the cell's stage.
    void UpdateActionButton();
    void FillOwned();
};

}  // namespace Velorin

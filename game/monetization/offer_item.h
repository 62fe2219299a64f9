#pragma once
// One cell of an offer list (a skin or a trail for gems): works out the offer's stage for this player,
// shows it, and turns taps into requests. A first tap fires Clicked (the list selects the cell and the
// rocket tries the offer on); a tap on the selected cell repeats the click: an affordable offer is bought
// and equipped, a bought one equipped, and one the player cannot afford opens the "Sale" popup. Whoever
// holds the list carries the requests out (offer_actions.h).
//
// Lifecycle:
//   1. Awake               the icon's material is copied (every cell greys its own), the price label's
//                          colour is taken as the affordable colour, the button's clicks are heard
//   2. InjectDependencies  the "Offers" sprites and the "Popups" pool (first get)
//   3. Init                the offer, its type and rarity colours, then ComputeStage
#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "game/data/offer_data.h"
#include "game/screens/selectable_item.h"

namespace Engine {
class GameObject;
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Pool;
class Sprites;
}  // namespace Framework

namespace Velorin {

class OfferItem : public SelectableItem {
public:
    enum class Stage {
        Undefined = 0,
        ComingSoon = 1,
        Locked = 2,
        Buyable_NotEnough = 3,
        Buyable_Enough = 4,
        Bought = 5,
        Equiped = 6
    };
    enum class OfferType { Undefined = 0, Trail = 1, Skin = 2, Ability = 3 };
    static constexpr int32_t kTrailsBelow = 20;  // ids below are trails

    // --- template data (parts of the cell's own tree) ---
    Engine::Image* iconImage = nullptr;
    Engine::Label* priceLabel = nullptr;
    Engine::GameObject* equipedGo = nullptr;
    Engine::Image* rarityGradient = nullptr;      // the back, in the rarity's first colour
    Engine::Image* rarityGradientEdge = nullptr;  // its rim, in the second
    Engine::Label* idLabel = nullptr;             // development builds show the id
    Engine::Color notEnoughColor = Engine::Color::FromBytes(255, 96, 96);
    std::vector<Engine::Color> rarityColors;    // two per rarity, rarity 1 first
    Engine::Handle<Framework::Sprites> offers;  // null: the director's "Offers"
    Engine::Handle<Framework::Pool> popups;     // null: the director's "Popups"

    // --- state ---
    int32_t index = 0;
    Data::OfferData offerData;
    Stage stage = Stage::Undefined;
    OfferType offerType = OfferType::Undefined;
    Engine::Color enoughColor = Engine::Color::White();

    Engine::Event<int32_t, const Data::OfferData&> Clicked;
    Engine::Event<int32_t, const Data::OfferData&> Buy;
    Engine::Event<int32_t, const Data::OfferData&, bool> Equip;  // bought: it was bought just now

    static OfferType TypeOf(int32_t offerId) {
        return offerId < kTrailsBelow ? OfferType::Trail : OfferType::Skin;
    }

    void Init(int32_t index, const Data::OfferData& offer);
    void ComputeStage();
    Stage CurrentStage() const { return stage; }
    void OnButtonClick();
    void RepeatedClick();
    void EquipManually();
    bool IsEquiped() const { return stage == Stage::Equiped; }
    Engine::Color GetPriceLabelColor() const;
    std::string GetPriceLabelText() const;
    void Refresh() override;

    void InjectDependencies() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string priceText_;
};

}  // namespace Velorin

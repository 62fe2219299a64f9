#pragma once
// What a list of offer cells does with their requests (the rocket HUD's strip, the offer popup): a buy
// and an equip go through the player, are saved, and are logged for the analytics. The list then computes
// its cells' stages again.
namespace Velorin {

class Player;
namespace Data {
struct OfferData;
}

// Player::Buy with the offer's price (nothing is bought without the gems for it), then the profile saved
// and "BuyOffer" logged.
void BuyOffer(Player& player, const Data::OfferData& offer);
// Player::Equip, then the profile saved and "EquipOffer" logged; an offer not bought is refused.
void EquipOffer(Player& player, const Data::OfferData& offer);

}  // namespace Velorin

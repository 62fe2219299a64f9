#pragma once
// The popups that sell and reward: "Shop" (gem packs), "Sale" (the 5000-gem pack at a discount), "BuyOffer"
// (one skin or trail), "WatchAds" (gems for an advert), "Rate" (the game's rate dialog) and "Update" (a
// newer build is needed), with the rows their lists are made of ("Prefabs/Rows/ShopItem", "OfferItem",
// "SkinItem"), all under "Prefabs/Popups/<name>".
#include <span>

namespace Engine {
class World;
}

namespace Content {

// Registers every template named above ("Update" replaces the plain one).
void RegisterMonetizationPopups(Engine::World& world);
// The popups' names, for the "Popups" pool.
std::span<const char* const> MonetizationPopupNames();

}  // namespace Content

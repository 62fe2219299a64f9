#include "content/monetization_popups.h"

#include <string>

#include "content/monetization_views.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace Content {
namespace {

struct Entry {
    const char* path;
    const char* name;
    void (*build)(Engine::GameObject&);
};

const Entry kRows[] = {
    {"Prefabs/Rows/ShopItem", "ShopItem", Shop::BuildShopItemRow},
    {"Prefabs/Rows/OfferItem", "OfferItem", Shop::BuildOfferItemRow},
    {"Prefabs/Rows/SkinItem", "SkinItem", Shop::BuildSkinItemRow},
};
const Entry kPopups[] = {
    {"Prefabs/Popups/Shop", "Shop", Shop::BuildShopPopup},
    {"Prefabs/Popups/Sale", "Sale", Shop::BuildSalePopup},
    {"Prefabs/Popups/BuyOffer", "BuyOffer", Shop::BuildBuyOfferPopup},
    {"Prefabs/Popups/WatchAds", "WatchAds", Shop::BuildWatchAdsPopup},
    {"Prefabs/Popups/Rate", "Rate", Shop::BuildRatePopup},
};
// Shown by the start-up, which registers it with the first popups: only its template is replaced here.
const Entry kUpdate = {"Prefabs/Popups/Update", "Update", Shop::BuildUpdatePopup};

constexpr const char* kNames[] = {"Shop", "Sale", "BuyOffer", "WatchAds", "Rate"};

void Register(Engine::World& world, const Entry& e, bool active) {
    world.resources().Register(e.path, Engine::Template{e.name, active, e.build});
}

}  // namespace

void RegisterMonetizationPopups(Engine::World& world) {
    // Rows first: the popups' lists find them when they are built.
    for (const Entry& e : kRows) Register(world, e, true);
    for (const Entry& e : kPopups) Register(world, e, true);
    Register(world, kUpdate, true);
}

std::span<const char* const> MonetizationPopupNames() {
    return kNames;
}

}  // namespace Content

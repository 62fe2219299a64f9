/*
 * Lists the gem packs and handles their purchase. Fill has the list bring in the packs and gives
 * each its offer and price. A pack's tap goes through Item_Clicked to the Purchaser, whose
 * GemsBought event leads to the claim, the payout and the confirmation. The offer to remove
 * adverts is refreshed separately, at opening and when the player's state changes.
 */
#include "game/monetization/shop_popup.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/monetization/gem_payout.h"
#include "game/monetization/purchaser.h"
#include "game/monetization/shop_item.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"

namespace Velorin {

void ShopPopup::InjectDependencies() {
    ItemsPopup::InjectDependencies();
    if (!purchaser && director) purchaser = director->Get<Purchaser>("Purchaser");
    if (!gems) gems = world().FindObjectOfType<Gems>();
    if (Purchaser* p = purchaser.Get())
        p->GemsBought.Subscribe([this](int32_t g) { Purchaser_GemsBought(g); }, this);
    if (Player* p = player.Get()) p->RemoveAdsChanged.Subscribe([this](bool) { ShowRemoveAds(); }, this);
    // The list supplies the pack items, so their taps are connected as each one is prepared. The
    // cast passes over items of another type.
    if (Framework::Items* list = items.Get())
        list->ItemPreparing.Subscribe(
            [this](int, Framework::Poolable* item) {
                if (auto* shopItem = dynamic_cast<ShopItem*>(item))
                    shopItem->Clicked.Subscribe([this](int32_t g) { Item_Clicked(g); }, this);
            },
            this);
}

void ShopPopup::OnDestroy() {
    if (Purchaser* p = purchaser.Get()) p->GemsBought.UnsubscribeOwner(this);
    if (Player* p = player.Get()) p->RemoveAdsChanged.UnsubscribeOwner(this);
    if (Framework::Items* list = items.Get()) list->ItemPreparing.UnsubscribeOwner(this);
}

void ShopPopup::OnGet() {
    ItemsPopup::OnGet();
    // Refreshing at each opening also picks up a price that was not available while the store was
    // still initializing.
    ShowRemoveAds();
}

void ShopPopup::ShowRemoveAds() {
    Player* p = player.Get();
    Engine::GameObject* go = removeAdsGo.Get();
    if (!go) return;
    // With no player the offer stays hidden, as it cannot be known whether adverts are already
    // removed.
    bool forSale = p && !p->IsAdsRemoved();
    go->SetActive(forSale);
    Purchaser* seller = purchaser.Get();
    // Until the store is initialized the label keeps the text it had.
    if (forSale && removeAdsPrice && seller && seller->IsInitialized())
        removeAdsPrice->SetText(seller->GetProductPrice(Purchaser::kProductIDRemoveAds));
}

void ShopPopup::OnRemoveAdsClick() {
    if (Purchaser* p = purchaser.Get()) p->BuyRemoveAds();
}

void ShopPopup::OnFreeGemsClick() {
    if (auto* popups = director ? director->Get<Framework::Pool>("Popups") : nullptr) popups->Get("WatchAds");
}

void ShopPopup::Fill() {
    Framework::Items* list = items.Get();
    if (!list || !balanceData) return;
    Engine::ScrollRect* scroll = scrollRect.Get();
    // Scrolling is off while the packs come in, and the Wave's last callback turns it on again.
    // The early return above must stay before this line, or an unfilled list would remain locked.
    if (scroll) scroll->SetEnabled(false);
    auto tree = balanceData;  // the tree the list is filled from, even if a new one arrives meanwhile
    // The callbacks capture handles and the tree rather than this, so they do not depend on the
    // popup still existing.
    Engine::Handle<Purchaser> seller = purchaser;
    Engine::Handle<Engine::ScrollRect> heldScroll = scrollRect;
    list->Wave(
        static_cast<int>(tree->shop.size()),
        [tree, seller](int i, Framework::Poolable* item) {
            const Data::ShopOfferData& offer = tree->shop[static_cast<size_t>(i)];
            Purchaser* p = seller.Get();
            if (auto* shopItem = dynamic_cast<ShopItem*>(item))
                shopItem->Init(i, offer, p ? p->GetPrice(offer.gems) : "");
        },
        [heldScroll] {
            if (Engine::ScrollRect* s = heldScroll.Get()) s->SetEnabled(true);
        });
}

void ShopPopup::Item_Clicked(int32_t count) {
    if (Purchaser* p = purchaser.Get()) p->BuyGems(count);
}

void ShopPopup::Purchaser_GemsBought(int32_t count) {
    Purchaser* seller = purchaser.Get();
    Player* buyer = player.Get();
    // The claim comes last, so a shop that is off screen or has no player leaves the gems
    // unclaimed.
    if (!seller || !buyer || !IsShown() || !seller->ClaimGems()) return;
    // The pack of that size, else the first: where the gems fly from.
    Engine::RectTransform* from = nullptr;
    if (Framework::Items* list = items.Get(); list && balanceData && !balanceData->shop.empty()) {
        const auto& shop = balanceData->shop;
        auto it = std::find_if(shop.begin(), shop.end(),
                               [count](const Data::ShopOfferData& o) { return o.gems == count; });
        // With packs of 500, 1000 and 5000, a count of 5000 gives index 2, and a count of 700
        // falls back to 0. If the list has no item there, from stays null.
        int index = it == shop.end() ? 0 : static_cast<int>(it - shop.begin());
        if (Framework::Poolable* item = list->GetAt(index))
            from = item->GetComponent<Engine::RectTransform>();
    }
    Engine::Handle<Purchaser> held = seller;
    // Confirming from the callback keeps the purchase unconfirmed until the payout reports back.
    // The handle covers a Purchaser that goes in the meantime. The shop stays open for further
    // purchases.
    PayOutGems(gems.Get(), *buyer, count, kFlightDelay, from, kFlightCountCoef, [held] {
        if (Purchaser* p = held.Get()) p->ConfirmGems();
    });
}

}  // namespace Velorin

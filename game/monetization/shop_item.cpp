/*
 * Shows one gem pack and turns a tap on its button into Clicked. Init stores the offer, and
 * OnButtonClick later sends that offer's gems, so the listener needs no lookup.
 */
#include "game/monetization/shop_item.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"

namespace Velorin {

void ShopItem::Awake() {
    Item::Awake();
    if (Framework::Button* b = button.Get())
        b->Clicked.Subscribe([this](Framework::Button*) { OnButtonClick(); }, this);
}

void ShopItem::OnDestroy() {
    if (Framework::Button* b = button.Get()) b->Clicked.UnsubscribeOwner(this);
}

void ShopItem::Init(int32_t i, const Data::ShopOfferData& offer, const std::string& price) {
    index = i;
    shopOfferData = offer;
    // The empty test also protects sprites.size() - 1 from wrapping. With three sprites, place 5
    // takes sprites[2] and place -1 takes sprites[0].
    if (gemsIcon && !sprites.empty())
        gemsIcon->sprite =
            sprites[std::clamp<size_t>(static_cast<size_t>(std::max(i, 0)), 0, sprites.size() - 1)];
    if (gemsLabel) gemsLabel->SetText(Engine::Format("{0}<sprite=\"Gem\" index=0>", offer.gems));
    if (priceLabel) priceLabel->SetText(price);
}

void ShopItem::OnButtonClick() {
    Clicked.Invoke(shopOfferData.gems);
}

}  // namespace Velorin

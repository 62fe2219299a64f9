/*
 * Derives a cell's stage, price text, button look and icon saturation from the offer and the
 * player's record, and lets that stage choose what a repeated tap asks for. Init stores the offer
 * and ends in ComputeStage, which ends in Refresh. The stage is a snapshot, so whoever carries out
 * a purchase or an equip must call ComputeStage again. Requests leave as events with index and
 * offerData; the cell itself changes neither the gems nor what is owned.
 */
#include "game/monetization/offer_item.h"

#include <memory>

#include "engine/application.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/sprites.h"
#include "game/data/player_data.h"
#include "game/progress/player.h"

namespace Velorin {

void OfferItem::Awake() {
    SelectableItem::Awake();
    // An icon without a material gets a new OfferIcon one, so that ComputeStage always has a
    // material of this cell to write _Saturation to.
    if (iconImage)
        iconImage->material = std::make_shared<Engine::Material>(
            iconImage->material ? *iconImage->material : Engine::Material("OfferIcon"));
    // Has to be read before the first Refresh, which may paint the label in notEnoughColor.
    if (priceLabel) enoughColor = priceLabel->color;
    if (Framework::Button* b = button.Get())
        b->Clicked.Subscribe([this](Framework::Button*) { OnButtonClick(); }, this);
}

void OfferItem::OnDestroy() {
    SelectableItem::OnDestroy();
    // The subscription captures a raw this, so it must end with the cell.
    if (Framework::Button* b = button.Get()) b->Clicked.UnsubscribeOwner(this);
}

void OfferItem::InjectDependencies() {
    SelectableItem::InjectDependencies();
    if (Framework::Director* d = director.Get()) {
        if (!offers) offers = d->Get<Framework::Sprites>("Offers");
        if (!popups) popups = d->Get<Framework::Pool>("Popups");
    }
}

void OfferItem::Init(int32_t i, const Data::OfferData& offer) {
    index = i;
    offerData = offer;
    if (idLabel) {
        idLabel->gameObject().SetActive(world().application().isEditor);
        idLabel->SetText(std::to_string(offer.id));
    }
    offerType = TypeOf(offer.id);
    // Rarity 1 takes colours 0 and 1, rarity 3 takes 4 and 5. A rarity of 0 gives -2, which wraps
    // to a huge size_t, so the test for rarity >= 1 must stay in front of the index.
    size_t first = static_cast<size_t>(2 * offer.rarity - 2);
    if (offer.rarity >= 1 && first + 1 < rarityColors.size()) {
        if (rarityGradient) rarityGradient->color = rarityColors[first];
        if (rarityGradientEdge) rarityGradientEdge->color = rarityColors[first + 1];
    } else if (!rarityColors.empty()) {
        Engine::Log::Warning(Engine::Format("[OfferItem] Offer {0} has a rarity of {1}, which has no colours",
                                            offer.id, offer.rarity));
    }
    ComputeStage();
}

void OfferItem::ComputeStage() {
    const int32_t id = offerData.id;
    if (iconImage) {
        Framework::Sprites* sprites = offers.Get();
        iconImage->sprite = sprites ? sprites->Get(std::to_string(id)) : nullptr;
    }
    Player* p = player.Get();
    bool equiped = p && p->IsEquiped(id);
    bool bought = p && p->IsBought(id);
    if (equipedGo) equipedGo->SetActive(equiped);
    // The order decides: comingSoon wins over ownership, and equiped over bought.
    if (offerData.comingSoon) {
        stage = Stage::ComingSoon;
        priceText_ = "Coming soon";
    } else if (equiped || bought) {
        stage = equiped ? Stage::Equiped : Stage::Bought;
        priceText_.clear();
    } else {
        priceText_ = Engine::Format("{0}<sprite=\"Gem\" index=0>", offerData.price);
        auto data = p ? p->GetData() : nullptr;
        // No record counts as too few gems. At a price of 100, 100 gems are enough and 99 are not.
        stage = !data || data->gems < offerData.price ? Stage::Buyable_NotEnough : Stage::Buyable_Enough;
    }
    if (Framework::Button* b = button.Get()) b->SetAlt(!bought ? "Unbought" : equiped ? "Equiped" : "", true);
    if (iconImage && iconImage->material) iconImage->material->SetFloat("_Saturation", bought ? 1.0f : 0.0f);
    Refresh();
}

void OfferItem::Refresh() {
    if (!priceLabel) return;
    priceLabel->SetText(priceText_);
    priceLabel->color = GetPriceLabelColor();
}

Engine::Color OfferItem::GetPriceLabelColor() const {
    return stage == Stage::Buyable_NotEnough ? notEnoughColor : enoughColor;
}

std::string OfferItem::GetPriceLabelText() const {
    return priceText_;
}

void OfferItem::OnButtonClick() {
    if (wasSelectedBeforePressed)
        RepeatedClick();
    else
        Clicked.Invoke(index, offerData);
}

void OfferItem::RepeatedClick() {
    switch (stage) {
        case Stage::Buyable_NotEnough:
            if (Framework::Pool* pool = popups.Get()) pool->Get("Sale");
            break;
        case Stage::Buyable_Enough:
            // Buy goes first because EquipOffer refuses an offer that is not bought. Equip is
            // raised whatever Buy achieved, so its handler has to cope with a purchase that did
            // not happen.
            Buy.Invoke(index, offerData);
            Equip.Invoke(index, offerData, true);
            break;
        case Stage::Bought:
            Equip.Invoke(index, offerData, false);
            break;
        default:
            break;
    }
}

void OfferItem::EquipManually() {
    Equip.Invoke(index, offerData, true);
}

}  // namespace Velorin

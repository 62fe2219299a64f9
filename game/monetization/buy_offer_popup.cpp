/*
 * Presents one offer in a list of a single cell, with an action button and a strip of the owned
 * offers of the same type. Init stores the offer and fills the cell; the cell's Clicked, Buy and
 * Equip events come back here, where the player's record is changed through the offer actions. The
 * action button does not buy or equip by itself but passes its press to the cell. After a purchase
 * or an equip the cell's stage is computed first, and the button and the strip are then redrawn
 * from it and from the player.
 */
#include "game/monetization/buy_offer_popup.h"

#include <vector>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "game/monetization/offer_actions.h"
#include "game/monetization/offer_item.h"
#include "game/monetization/skin_item.h"
#include "game/progress/player.h"
#include "platform/localization.h"

namespace Velorin {

void BuyOfferPopup::Awake() {
    Popup::Awake();
    if (actionButton)
        actionButton->Clicked.Subscribe([this](Framework::Button*) { OnActionButtonClick(); }, this);
}

void BuyOfferPopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (!offers && director) offers = director->Get<Framework::Sprites>("Offers");
    Framework::Items* list = items.Get();
    if (!list) return;
    // The cells belong to the list, so their events are subscribed while it prepares them. This
    // must be in place before the first Wave in Init, or the cell prepared there would raise Buy
    // and Equip with nobody listening.
    list->ItemPreparing.Subscribe(
        [this](int, Framework::Poolable* poolable) {
            auto* cell = dynamic_cast<OfferItem*>(poolable);
            if (!cell) return;
            cell->Clicked.Subscribe([this](int32_t, const Data::OfferData& o) { Item_Clicked(o); }, this);
            cell->Buy.Subscribe([this](int32_t, const Data::OfferData& o) { Item_Buy(o); }, this);
            cell->Equip.Subscribe([this](int32_t, const Data::OfferData& o, bool) { Item_Equip(o); }, this);
        },
        this);
}

void BuyOfferPopup::Init(const Data::OfferData& offer) {
    // Kept as a copy because FillOwned later compares the type of the owned offers with it.
    offerData = offer;
    if (nameLabel) {
        const Platform::Localization* localization = Platform::Localization::Of(world());
        // Offer 21 gives the term RocketsNames/Name_21; without localization the term itself is
        // shown between the quotes.
        std::string term = Engine::Format("RocketsNames/Name_{0}", offer.id);
        nameLabel->SetText("\"" + (localization ? localization->Translate(term) : term) + "\"");
    }
    Framework::Items* list = items.Get();
    if (!list) return;
    list->Wave(
        1,
        [offer](int, Framework::Poolable* poolable) {
            if (auto* cell = dynamic_cast<OfferItem*>(poolable)) {
                // A pooled cell may still look selected from its last use, so the selection is
                // cleared before Init fills in the new offer.
                cell->wasSelectedBeforePressed = false;
                if (Framework::Button* b = cell->button.Get()) {
                    b->Selected = false;
                    b->SetState("Normal");
                }
                cell->Init(0, offer);
            }
        },
        {}, true);
    UpdateActionButton();
}

// Null when there is no list, the first place is empty or it holds another type, so callers test
// the result.
OfferItem* BuyOfferPopup::Item() const {
    Framework::Items* list = items.Get();
    return list ? dynamic_cast<OfferItem*>(list->GetAt(0)) : nullptr;
}

void BuyOfferPopup::Item_Clicked(const Data::OfferData& offer) {
    if (OfferItem* cell = Item(); cell && cell->button) {
        cell->button->Selected = true;
        cell->button->SetState("Selected");
    }
    // Raised even when there is no cell or button to mark as selected.
    Try.Invoke(offer.id);
}

void BuyOfferPopup::Item_Buy(const Data::OfferData& offer) {
    if (Player* p = player.Get()) BuyOffer(*p, offer);
    // The stage has to be computed before UpdateActionButton reads it, or the caption would still
    // offer the purchase just made. It is computed whether or not BuyOffer succeeded.
    if (OfferItem* cell = Item()) cell->ComputeStage();
    UpdateActionButton();
}

void BuyOfferPopup::Item_Equip(const Data::OfferData& offer) {
    if (Player* p = player.Get()) EquipOffer(*p, offer);
    if (OfferItem* cell = Item()) cell->ComputeStage();
    UpdateActionButton();
}

void BuyOfferPopup::OnActionButtonClick() {
    if (OfferItem* cell = Item()) cell->RepeatedClick();
}

void BuyOfferPopup::FillOwned() {
    Framework::Items* list = skinItems.Get();
    Player* p = player.Get();
    if (!list) return;
    // Stays empty without a player or balance data, and the strip is then waved with zero entries.
    // Otherwise it keeps the balance order: for offer 25, a skin, an owned trail such as 7 is left
    // out.
    std::vector<Data::OfferData> owned;
    if (p && balanceData)
        for (const Data::OfferData& o : balanceData->offers)
            if (OfferItem::TypeOf(o.id) == OfferItem::TypeOf(offerData.id) && p->IsBought(o.id))
                owned.push_back(o);
    // The fill callback holds handles and its own copy of the owned offers, and looks the player
    // and the sprites up again when it runs. If either is gone, the entry is shown as not equipped
    // or without its picture.
    Engine::Handle<Player> heldPlayer = p;
    Engine::Handle<Framework::Sprites> sprites = offers;
    list->Wave(
        static_cast<int>(owned.size()),
        [owned, heldPlayer, sprites](int i, Framework::Poolable* poolable) {
            auto* skin = dynamic_cast<SkinItem*>(poolable);
            const Data::OfferData& o = owned[static_cast<size_t>(i)];
            Framework::Sprites* set = sprites.Get();
            Player* holder = heldPlayer.Get();
            if (skin)
                skin->Init(i, set ? set->Get(std::to_string(o.id)) : nullptr,
                           holder && holder->IsEquiped(o.id));
        },
        {}, true);
}

void BuyOfferPopup::UpdateActionButton() {
    // Done before the checks below, so the strip is refreshed even when the popup has no action
    // button.
    FillOwned();
    OfferItem* cell = Item();
    if (!actionButton) return;
    using Stage = OfferItem::Stage;
    // A missing cell counts as Undefined, which hides the button.
    Stage stage = cell ? cell->CurrentStage() : Stage::Undefined;
    bool shown =
        stage == Stage::Buyable_Enough || stage == Stage::Buyable_NotEnough || stage == Stage::Bought;
    actionButton->gameObject().SetActive(shown);
    if (!actionLabel || !shown) return;
    const Platform::Localization* localization = Platform::Localization::Of(world());
    std::string term = stage == Stage::Bought           ? "Offers/Equip"
                       : stage == Stage::Buyable_Enough ? "Offers/Buy"
                                                        : "Offers/GetGems";
    std::string caption = localization ? localization->Translate(term) : term;
    // The cell cannot be null here: the button is shown only for stages read from a cell. An owned
    // offer has no price in its caption; the other two stages add it after two spaces.
    if (stage != Stage::Bought) caption += "  " + cell->GetPriceLabelText();
    actionLabel->SetText(caption);
}

}  // namespace Velorin

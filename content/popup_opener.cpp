/*
 * Finds the popups' pool, takes the asked popup out of it and gives it the content its name calls
 * for. "Player" goes through PlayerPopup::ShowFor with the player's id, "BuyOffer" receives a skin
 * picked from the balance, and "Rating" is turned to its global tab. Other names go straight to
 * the pool. The player and the balance are looked up through the director at the moment of the
 * call, so nothing is kept between calls.
 */
#include "content/popup_opener.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/monetization/buy_offer_popup.h"
#include "game/monetization/offer_item.h"
#include "game/online/rating_popup.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/screens/player_popup.h"
#include "game/screens/popups_pool.h"

namespace Content {
namespace {

// The first skin of the balance on sale that the player does not own yet; null when there is none.
const Velorin::Data::OfferData* NextSkin(const Framework::Director& director,
                                         const Velorin::Data::BalanceData& tree) {
    const Velorin::Player* player = director.Get<Velorin::Player>("Player");
    // The order of the balance decides: with skins A (owned), B (coming soon) and C (neither), C
    // is picked. Without a player no offer passes. The result points into the tree's own offers,
    // so it is usable only as long as they are.
    for (const Velorin::Data::OfferData& offer : tree.offers)
        if (Velorin::OfferItem::TypeOf(offer.id) == Velorin::OfferItem::OfferType::Skin && !offer.comingSoon &&
            player && !player->IsBought(offer.id))
            return &offer;
    return nullptr;
}

}  // namespace

bool OpenPopup(Engine::World& world, const std::string& name) {
    Framework::Pool* pool = Velorin::PopupsPool(world, "PopupOpener");
    if (!pool) return false;
    if (name == "Player") {
        const Framework::Director* director = Framework::Director::Of(world);
        const Velorin::Player* player = director ? director->Get<Velorin::Player>("Player") : nullptr;
        // No account yet: an empty id, and the profile comes from this device.
        return Velorin::PlayerPopup::ShowFor(world, player && player->Id ? *player->Id : "") != nullptr;
    }
    if (name == "BuyOffer") {
        const Framework::Director* director = Framework::Director::Of(world);
        const Velorin::Balance* balance = director ? director->Get<Velorin::Balance>("Balance") : nullptr;
        auto tree = balance ? balance->GetData() : nullptr;
        // A tree can only have come from a director, so a non-null tree also proves that the
        // director may be dereferenced.
        const Velorin::Data::OfferData* skin = tree ? NextSkin(*director, *tree) : nullptr;
        if (!skin) {
            Engine::Log::Error("[PopupOpener] No skin left to offer");
            return false;
        }
        auto* popup = pool->Get<Velorin::BuyOfferPopup>("BuyOffer");
        if (popup) popup->Init(*skin);
        return popup != nullptr;
    }
    if (name == "Rating") {
        auto* rating = pool->Get<Velorin::RatingPopup>("Rating");
        if (rating) rating->SetPage(Velorin::RatingPopup::GlobalTab, true);
        return rating != nullptr;
    }
    return pool->Get(name) != nullptr;
}

}  // namespace Content

#include "game/monetization/offer_actions.h"

#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "game/data/offer_data.h"
#include "game/progress/player.h"

namespace Velorin {

void BuyOffer(Player& player, const Data::OfferData& offer) {
    player.Buy(offer.id, offer.price);
    player.SaveCache();
    player.LogEvent("BuyOffer", {{"id", std::to_string(offer.id)}});
}

void EquipOffer(Player& player, const Data::OfferData& offer) {
    if (!player.IsBought(offer.id)) {
        // A buy that found too few gems is followed by its equip: the offer stays as it was.
        Engine::Log::Warning(
            Engine::Format("[Offers] Offer {0} is not bought: it is not equipped", offer.id));
        return;
    }
    player.Equip(offer.id);
    player.SaveCache();
    player.LogEvent("EquipOffer", {{"id", std::to_string(offer.id)}});
}

}  // namespace Velorin

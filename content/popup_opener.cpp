#include "content/popup_opener.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/online/rating_popup.h"
#include "game/progress/player.h"
#include "game/screens/player_popup.h"
#include "game/screens/popups_pool.h"

namespace Content {

bool OpenPopup(Engine::World& world, const std::string& name) {
    Framework::Pool* pool = Velorin::PopupsPool(world, "PopupOpener");
    if (!pool) return false;
    if (name == "Player") {
        const Framework::Director* director = Framework::Director::Of(world);
        const Velorin::Player* player = director ? director->Get<Velorin::Player>("Player") : nullptr;
        // No account yet: an empty id, and the profile comes from this device.
        return Velorin::PlayerPopup::ShowFor(world, player && player->Id ? *player->Id : "") != nullptr;
    }
    if (name == "Rating") {
        auto* rating = pool->Get<Velorin::RatingPopup>("Rating");
        if (rating) rating->SetPage(Velorin::RatingPopup::GlobalTab, true);
        return rating != nullptr;
    }
    return pool->Get(name) != nullptr;
}

}  // namespace Content

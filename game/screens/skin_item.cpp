/*
 * Fills one entry from an offer in a single call; a missing image or mark is skipped.
 */
#include "game/screens/skin_item.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace Velorin {

void SkinItem::Init(int32_t id, std::shared_ptr<Engine::Sprite> sprite, bool equiped) {
    offerId = id;
    if (image) image->sprite = std::move(sprite);
    if (equipedGo) equipedGo->SetActive(equiped);
}

}  // namespace Velorin

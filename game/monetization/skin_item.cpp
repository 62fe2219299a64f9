/*
 * Fills a skin's list item with its picture and equipped mark, skipping whichever part is null.
 */
#include "game/monetization/skin_item.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace Velorin {

void SkinItem::Init(int32_t i, std::shared_ptr<Engine::Sprite> sprite, bool equiped) {
    index = i;
    if (iconImage) iconImage->sprite = std::move(sprite);
    if (equipedGo) equipedGo->SetActive(equiped);
}

}  // namespace Velorin

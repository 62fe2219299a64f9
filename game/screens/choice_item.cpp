/*
 * Fills a reusable cell with its value, picture and caption, the caption being either fixed text
 * or a term handled by a Localize component. Each branch undoes what the other may have left on
 * the cell: the plain one disables Localize, the term one enables it again.
 */
#include "game/screens/choice_item.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/localize.h"

namespace Velorin {

void ChoiceItem::Init(std::string chosen, std::shared_ptr<Engine::Sprite> picture, const std::string& text,
                      const std::string& captionTerm) {
    value = std::move(chosen);
    if (image) image->sprite = std::move(picture);
    if (!caption) return;
    caption->richText = false;
    auto* localize = caption->GetComponent<Framework::Localize>();
    if (captionTerm.empty()) {
        // A plain caption: no term may write over it when the item shows again.
        if (localize) localize->SetEnabled(false);
        caption->SetText(text);
        return;
    }
    // Added on first need; a later Init with a term finds it and reuses it.
    if (!localize) localize = caption->gameObject().AddComponent<Framework::Localize>();
    localize->SetEnabled(true);
    localize->SetTerm(captionTerm);
}

}  // namespace Velorin

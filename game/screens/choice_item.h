#pragma once
// A cell of a list to choose from (an avatar, a language, a country): a picture and a caption on a button
// of the list's button group. The caption is a term when the item is given one, and follows the language.
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "game/item.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace Velorin {

class ChoiceItem : public Item {
public:
    // Template data: parts of the item's own tree.
    Engine::Image* image = nullptr;
    Engine::Label* caption = nullptr;

    std::string value;  // what choosing it chooses: an avatar number, a language or country code

    // A plain caption (drawn as written), or a term's text when captionTerm is set.
    void Init(std::string chosen, std::shared_ptr<Engine::Sprite> picture, const std::string& text,
              const std::string& captionTerm = {});
};

}  // namespace Velorin

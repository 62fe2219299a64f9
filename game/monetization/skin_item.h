#pragma once
// A small picture of a skin in a list, with the mark of the one equipped.
#include <cstdint>
#include <memory>

#include "game/item.h"

namespace Engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace Engine

namespace Velorin {

class SkinItem : public Item {
public:
    // Parts of the item's own tree.
    Engine::Image* iconImage = nullptr;
    Engine::GameObject* equipedGo = nullptr;
    int32_t index = 0;

    void Init(int32_t index, std::shared_ptr<Engine::Sprite> sprite, bool equiped);
};

}  // namespace Velorin

#pragma once
// An owned offer in a player's profile: its picture and, when equipped, the equipped mark.
#include <cstdint>
#include <memory>

#include "engine/render/sprite.h"
#include "game/item.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Velorin {

class SkinItem : public Item {
public:
    // Template data: parts of the item's own tree.
    Engine::Image* image = nullptr;
    Engine::GameObject* equipedGo = nullptr;

    int32_t offerId = 0;

    void Init(int32_t id, std::shared_ptr<Engine::Sprite> sprite, bool equiped);
};

}  // namespace Velorin

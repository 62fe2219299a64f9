#pragma once
// A message that shows a level and its rank's badge; a rank beyond the badges takes the last one.
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "game/screens/message.h"

namespace Engine {
class Image;
}

namespace Velorin {

class LevelUpMessage : public Message {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> ranksSprites;
    Engine::Image* rankImage = nullptr;  // its own subtree
    Engine::Label* levelLabel = nullptr;
    int32_t rank = 0, level = 0;

    void Init(int32_t level, int32_t rank);
};

}  // namespace Velorin

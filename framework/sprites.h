#pragma once
// A named sprite set ("Avatars", "Flags", "Icons", "Languages", "Offers", "Planets" are found through
// the director by these names).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render/sprite.h"

namespace Framework {

class Sprites : public Engine::Component {
public:
    struct SpriteConfig {
        std::string name;
        std::shared_ptr<Engine::Sprite> sprite;
    };

    std::vector<SpriteConfig> spritesConfigs;
    std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>> spriteByName;

    // The sprite of a name, or null.
    std::shared_ptr<Engine::Sprite> Get(std::string_view name) const;
    const std::vector<SpriteConfig>& GetConfigs() const { return spritesConfigs; }

protected:
    void Awake() override;
};

}  // namespace Framework

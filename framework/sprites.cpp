#include "framework/sprites.h"

namespace Framework {

void Sprites::Awake() {
    spriteByName.clear();
    for (const SpriteConfig& config : spritesConfigs) spriteByName[config.name] = config.sprite;
}

std::shared_ptr<Engine::Sprite> Sprites::Get(std::string_view name) const {
    // Dependencies are injected before creation: until then the configurations answer.
    if (spriteByName.empty()) {
        for (const SpriteConfig& config : spritesConfigs)
            if (config.name == name) return config.sprite;
        return nullptr;
    }
    auto it = spriteByName.find(name);
    return it == spriteByName.end() ? nullptr : it->second;
}

}  // namespace Framework

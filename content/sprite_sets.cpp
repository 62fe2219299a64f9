#include "content/sprite_sets.h"

#include <string>
#include <vector>

#include "content/art/art.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/sprites.h"
#include "platform/localization.h"

namespace Content {
namespace {

using Config = Framework::Sprites::SpriteConfig;

// Every sprite of an art set under its own name, or numbered from 1 in the set's order.
std::vector<Config> FromArt(std::string_view set, bool numbered) {
    std::vector<Config> configs;
    auto art = Art::Set(set);
    if (!art) return configs;
    for (const auto& sprite : art->sprites())
        configs.push_back({numbered ? std::to_string(configs.size() + 1) : sprite->name, sprite});
    return configs;
}

// One flag per language the localization lists, under the language's name (what the settings show).
std::vector<Config> LanguageFlags(const Engine::World& world) {
    std::vector<Config> configs;
    const Platform::Localization* localization = Platform::Localization::Of(world);
    if (!localization) {
        Engine::Log::Error("[Sprites \"Languages\"] No localization: the set is empty");
        return configs;
    }
    auto art = Art::Set("Languages");
    for (const auto& language : localization->Languages()) {
        auto flag = art ? art->Get(language.code) : nullptr;
        if (!flag) flag = Art::Get("Flags", "Unknown");
        configs.push_back({language.name, flag});
    }
    return configs;
}

}  // namespace

void BuildSpriteSet(Engine::GameObject& root, std::string_view name) {
    auto* sprites = root.AddComponent<Framework::Sprites>();
    if (name == "Languages") sprites->spritesConfigs = LanguageFlags(root.world());
    else sprites->spritesConfigs = FromArt(name, name == "Avatars");
}

}  // namespace Content

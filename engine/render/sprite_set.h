#pragma once
// Sprites by name, in the order they were added; sets themselves are registered by name so that rich
// text and sprite lookups find them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace Engine {

class SpriteSet {
public:
    explicit SpriteSet(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Adds or replaces the sprite of that name.
    void Add(std::shared_ptr<Sprite> sprite);
    // Null when there is none of that name.
    std::shared_ptr<Sprite> Get(std::string_view spriteName) const;
    // Null outside the range.
    std::shared_ptr<Sprite> GetAt(int index) const;
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }

    // The process-wide registry of sets.
    static void Register(std::shared_ptr<SpriteSet> set);
    static std::shared_ptr<SpriteSet> Find(std::string_view setName);
    // The first sprite of that name over every registered set, in registration order.
    static std::shared_ptr<Sprite> FindSprite(std::string_view spriteName);
    static void UnregisterAll();

private:
    std::string name_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace Engine

/*
 * Keeps sprites in named sets and the sets in one process-wide list, both searched in order by
 * name. An entry of a name already present takes over the old one's place, so indices and search
 * order do not shift. FindSprite asks each set through Get and stops at the first match.
 */
#include "engine/render/sprite_set.h"

namespace Engine {
namespace {
std::vector<std::shared_ptr<SpriteSet>>& Registry() {
    static std::vector<std::shared_ptr<SpriteSet>> sets;
    return sets;
}
}  // namespace

void SpriteSet::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    for (auto& s : sprites_)
        if (s->name == sprite->name) {
            // Whoever still holds the old sprite keeps it; only later lookups see the new one.
            s = std::move(sprite);
            return;
        }
    sprites_.push_back(std::move(sprite));
}

std::shared_ptr<Sprite> SpriteSet::Get(std::string_view spriteName) const {
    for (auto& s : sprites_)
        if (s->name == spriteName) return s;
    return nullptr;
}

std::shared_ptr<Sprite> SpriteSet::GetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(sprites_.size())) return nullptr;
    return sprites_[index];
}

void SpriteSet::Register(std::shared_ptr<SpriteSet> set) {
    if (!set) return;
    for (auto& s : Registry())
        if (s->name() == set->name()) {
            s = std::move(set);
            return;
        }
    Registry().push_back(std::move(set));
}

std::shared_ptr<SpriteSet> SpriteSet::Find(std::string_view setName) {
    for (auto& s : Registry())
        if (s->name() == setName) return s;
    return nullptr;
}

std::shared_ptr<Sprite> SpriteSet::FindSprite(std::string_view spriteName) {
    for (auto& set : Registry())
        if (auto s = set->Get(spriteName)) return s;
    return nullptr;
}

// Drops the registry's own references; a set that is held elsewhere lives on.
void SpriteSet::UnregisterAll() { Registry().clear(); }

}  // namespace Engine

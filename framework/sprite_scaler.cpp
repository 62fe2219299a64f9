#include "framework/sprite_scaler.h"

#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace Framework {
namespace {
// The sprite's size in world units; none without a sprite of some size.
bool SpriteSize(const Engine::Component& c, Engine::Vector2& size) {
    auto* renderer = c.GetComponent<Engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite) return false;
    size = renderer->sprite->size();
    return size.x > 0 && size.y > 0;
}
}  // namespace

void SpriteScaler::Scale(float radius) {
    Engine::Vector2 size;
    if (!SpriteSize(*this, size)) return;
    float s = 2 * radius / size.y;
    transform().SetLocalScale({s, s, s});
}

void SpriteScaler::Scale(float width, float height) {
    Engine::Vector2 size;
    if (!SpriteSize(*this, size)) return;
    transform().SetLocalScale({width / size.x, height / size.y, 1});
}

}  // namespace Framework

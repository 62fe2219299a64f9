/*
 * Turns a sprite's pixel region into texture coordinates and builds sprites that cover a whole
 * bitmap.
 */
#include "engine/render/sprite.h"

namespace Engine {

Rect Sprite::uv() const {
    if (!texture) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A region 64 pixels wide at x 32 of a 256-pixel texture gives x 0.125 and width 0.25.
    return {pixelRect.x / w, pixelRect.y / h, pixelRect.width / w, pixelRect.height / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Bitmap> texture, float pixelsPerUnit,
                                       Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture)
        s->pixelRect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Moved only after its size was read above.
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivot = pivot;
    return s;
}

}  // namespace Engine

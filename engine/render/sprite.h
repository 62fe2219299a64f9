#pragma once
// A named region of a bitmap with a size in world units and a pivot.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/render/bitmap.h"

namespace Engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Bitmap> texture;
    Rect pixelRect;              // region of the texture, pixels from the top-left corner
    float pixelsPerUnit = 100;   // texture pixels per world unit
    Vector2 pivot{0.5f, 0.5f};   // normalized, from the bottom-left corner of the region

    // Size in world units.
    Vector2 size() const { return {pixelRect.width / pixelsPerUnit, pixelRect.height / pixelsPerUnit}; }
    // Texture coordinates of the region: x, y of the top-left corner, then width and height, all 0..1.
    Rect uv() const;
    // The whole bitmap as one sprite.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Bitmap> texture,
                                          float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f});
};

}  // namespace Engine

#pragma once
// A sprite in the world, at its transform, tinted by a colour.
#include <memory>

#include "engine/color.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite.h"

namespace Engine {

class SpriteRenderer : public RenderComponent {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    // World units before the transform's scale; zero: the sprite's own size.
    Vector2 size;
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Alpha;

    Vector2 DrawnSize() const;
    Bounds bounds() const override;
    void Draw(const RenderContext& context) override;
};

}  // namespace Engine

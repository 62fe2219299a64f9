#pragma once
// Scales this object so that the sprite of its renderer covers a size in world units.
#include "engine/component.h"

namespace Framework {

class SpriteScaler : public Engine::Component {
public:
    // Uniform scale: 2 * radius / the sprite's height.
    void Scale(float radius);
    // (width / the sprite's width, height / the sprite's height, 1).
    void Scale(float width, float height);
};

}  // namespace Framework

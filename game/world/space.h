#pragma once
// The background behind a mission map: star layers and tinted nebula layers. The map layout gives each
// nebula layer a tint and one of the nebula pictures.
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"

namespace Engine {
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace Engine

namespace Velorin {

class Space : public Engine::Component {
public:
    std::vector<Engine::GameObject*> stars;         // star layers (descendants)
    std::vector<Engine::SpriteRenderer*> layers;    // nebula layers (descendants), back to front
    std::vector<std::shared_ptr<Engine::Sprite>> nebulas;  // the nebula pictures, indexed from 0

    // Shows or hides every star layer (each flips).
    void ToggleStars();
    // Shows or hides every nebula layer (each flips).
    void ToggleNebulas();
    // Tints layer layerIndex and gives it nebula nebulaIndex. False, with an error line and nothing
    // changed, when either index is out of range.
    bool SetLayer(int layerIndex, Engine::Color tint, int nebulaIndex);
    int LayerCount() const { return static_cast<int>(layers.size()); }
};

}  // namespace Velorin

/*
 * Switches the background layers on and off and dresses single nebula layers, working directly on
 * the objects listed in the component.
 */
#include "game/world/space.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"

namespace Velorin {

// Each layer flips by its own flag, so layers in mixed states stay mixed.
void Space::ToggleStars() {
    for (Engine::GameObject* go : stars) go->SetActive(!go->activeSelf());
}

void Space::ToggleNebulas() {
    for (Engine::SpriteRenderer* layer : layers)
        layer->gameObject().SetActive(!layer->gameObject().activeSelf());
}

bool Space::SetLayer(int layerIndex, Engine::Color tint, int nebulaIndex) {
    if (layerIndex < 0 || layerIndex >= LayerCount()) {
        Engine::Log::Error("[Space] No background layer " + std::to_string(layerIndex) + " (there are " +
                           std::to_string(layers.size()) + ")");
        return false;
    }
    // Both indices are tested before either write, so a bad nebula does not leave a layer with
    // only its tint changed. With 4 nebulas, 0 to 3 pass.
    if (nebulaIndex < 0 || nebulaIndex >= static_cast<int>(nebulas.size())) {
        Engine::Log::Error("[Space] No nebula " + std::to_string(nebulaIndex) + " for background layer " +
                           std::to_string(layerIndex) + " (there are " + std::to_string(nebulas.size()) +
                           ")");
        return false;
    }
    layers[layerIndex]->color = tint;
    layers[layerIndex]->sprite = nebulas[nebulaIndex];
    return true;
}

}  // namespace Velorin

#pragma once
// The gallery: a development scene that shows what the engine draws. World sprites at two depths under
// the perspective camera, particles, a trail behind an orbiting rocket, glowing materials, filled gauges,
// rich text with embedded sprites and colours, a scroll view and a button that reacts to presses.
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildGalleryScene(Engine::World& world);

// A point of the gallery's picture whose colour is known: the centre of a world sprite.
struct GalleryProbe {
    std::string sprite;    // name in the "Planets" set
    Engine::Vector3 world;
    Engine::Vector2 screen;  // pixels, bottom-left origin
};
// Where the probes land on a screen of that size.
std::vector<GalleryProbe> GalleryProbes(Engine::ScreenSize screen);

}  // namespace Content

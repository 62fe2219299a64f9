#pragma once
// A part of the deep sky: infinitely far away, so drawn fixed to the screen over a camera's output
// whatever the camera does.
#include <cstdint>

#include "engine/handle.h"
#include "engine/render/render_component.h"

namespace Engine {
class Camera;
struct Sprite;
}  // namespace Engine

namespace Content {

class SkyPart : public Engine::RenderComponent {
public:
    Engine::Handle<Engine::Camera> camera;  // the main camera at the start when not set
    float distance = 150;                   // behind the camera, world units: where it sorts
    uint32_t seed = 17;                     // of the sky; the game's random streams are never drawn on

    // A point straight ahead of the camera, which it always sees.
    Engine::Bounds bounds() const override;

protected:
    void Start() override;
    // A sprite's picture over an upright rectangle of the output's pixels (y up).
    static void ScreenQuad(const Engine::Sprite& sprite, Engine::Rect pixels, Engine::Color tint,
                           Engine::Vertex (&quad)[4]);
};

}  // namespace Content

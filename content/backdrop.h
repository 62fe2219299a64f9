#pragma once
// The deep-space picture behind everything, infinitely far away: drawn fixed to the screen, texel for
// pixel over the camera's whole output, so that a moving, zooming or shaking camera never shows its edge
// and a device may sample it without smoothing. The picture is made at the output's own size; while a
// window is being resized the last one is stretched to cover until the size has settled.
#include <cstdint>
#include <memory>

#include "engine/handle.h"
#include "engine/render/render_component.h"

namespace Engine {
class Camera;
struct Sprite;
}  // namespace Engine

namespace Content {

class Backdrop : public Engine::RenderComponent {
public:
    // Unscaled seconds an output size must hold before a picture of that size is made.
    static constexpr double kSettleSeconds = 0.3;

    Engine::Handle<Engine::Camera> camera;  // the main camera at the start when not set
    float distance = 150;                   // behind the camera, world units: where it sorts
    uint32_t seed = 17;                     // of the picture; the game's random streams are never drawn on

    // The picture drawn last; null before the first frame drawn.
    const Engine::Sprite* picture() const { return picture_.get(); }

    // A point straight ahead of the camera, which it always sees.
    Engine::Bounds bounds() const override;
    void Draw(const Engine::RenderContext& context) override;

protected:
    void Start() override;

private:
    std::shared_ptr<Engine::Sprite> picture_;
    int seenWidth_ = 0, seenHeight_ = 0;  // the output in the last frame drawn
    double seenSince_ = 0;                // unscaled time that output was first drawn
};

}  // namespace Content

#pragma once
// Draws the world at the end of every frame: each camera (in depth order) draws the visible renderers,
// sorted by sorting order and then farthest first; then the passes (UI) draw over it; then the frame is
// shown.
#include <memory>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/bitmap_variants.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_pass.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

namespace Engine {

class Camera;
class RenderComponent;

class DrawingSystem : public System {
public:
    DrawingSystem(World& world, Renderer& renderer);
    ~DrawingSystem() override;

    void AddPass(RenderPass* pass) { passes_.push_back(pass); }
    Color clearColor = Color::Black();  // when there is no camera
    // False when nobody looks at the frames (headless): the device then draws only the frames that are
    // copied; culling and visibility (and the passes' layout) still run every frame, geometry only for those.
    bool framesShown = true;

    void EndFrame() override;
    // Draws the frame without showing it.
    void Draw();

    // Copies every frame before it is shown (reading a frame back from the device is slow: a frame a
    // caller means to keep is better asked for with CaptureNextFrame).
    void CaptureFrames(bool every) { capture_ = every; }
    // Copies the next frame drawn, once.
    void CaptureNextFrame() { captureNext_ = true; }
    // The copy of the last frame drawn; null when that frame was not copied or the device could not.
    const Bitmap* lastCapture() const { return captured_ ? lastCapture_.get() : nullptr; }

    // Renderers drawn in the last frame.
    int drawnRenderers() const { return drawn_; }

private:
    struct Entry {
        RenderComponent* r;
        float distance;
        int layer;  // the device's layer it was drawn into; -1: drawn in the frame
    };
    void FillLayers(const std::vector<Camera*>& cameras);

    World& world_;
    Renderer& renderer_;
    std::vector<RenderPass*> passes_;
    std::vector<std::vector<Entry>> views_;  // each camera's visible renderers, in drawing order
    DrawList list_;
    BitmapVariants variants_;
    bool capture_ = false;
    bool captureNext_ = false;
    bool captured_ = false;
    std::unique_ptr<Bitmap> lastCapture_;
    int drawn_ = 0;
};

}  // namespace Engine

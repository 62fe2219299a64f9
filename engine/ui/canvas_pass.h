#pragma once
// Draws the canvases over the world.
#include "engine/render/render_pass.h"

namespace Engine {

class World;

class CanvasPass : public RenderPass {
public:
    explicit CanvasPass(World& world) : world_(world) {}
    void Render(DrawList& list, BitmapVariants& variants, ScreenSize screen) override;
    void Unseen(ScreenSize screen) override;

private:
    World& world_;
    DrawList scratch_;
};

}  // namespace Engine

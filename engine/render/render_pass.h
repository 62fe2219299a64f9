#pragma once
// Something the drawing system draws after the world, over it (the UI canvases).
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace Engine {

class BitmapVariants;

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Render(DrawList& list, BitmapVariants& variants, ScreenSize screen) = 0;
    // Instead of Render in a frame nobody sees: only what the rest of the game reads of the pass's work
    // (the UI's layout) is done.
    virtual void Unseen(ScreenSize screen) {}
};

}  // namespace Engine

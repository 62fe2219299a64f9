#pragma once
// Every graphic of every canvas in drawing order (canvases by sorting order, then hierarchy order), with
// what the canvas, its groups and masks make of it. Drawing walks it forward; pointers walk it backward.
#include <optional>
#include <vector>

#include "engine/render/affine2.h"
#include "engine/render/renderer.h"

namespace Engine {

class Canvas;
class Graphic;
class World;

struct CanvasItem {
    Graphic* graphic;
    Canvas* canvas;
    Affine2 toScreen;          // the graphic's local space to screen pixels
    float alpha;               // product of the canvas groups above
    bool blocksRaycasts;
    std::optional<Rect> clip;  // screen rectangle of the masks above
};

// Lays out each canvas for the screen, then lists its graphics that are active and enabled.
std::vector<CanvasItem> CollectCanvasItems(World& world, ScreenSize screen);
// Lays out each canvas for the screen, in the same order; returns the canvases laid out.
std::vector<Canvas*> LayOutCanvases(World& world, ScreenSize screen);

}  // namespace Engine

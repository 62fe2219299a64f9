#pragma once
// Whether triangles show their texture texel for pixel: every vertex maps to its texel by one shift of
// whole pixels (no scale, no turn). Sampled nearest, such a draw gives the very pixels smoothing gives,
// at less cost for a rasterizer on the processor.
#include "engine/render/renderer.h"

namespace Engine {

// Positions are the engine's (y up, origin at the bottom-left); texture coordinates from the top-left.
bool DrawsTexelForPixel(const Vertex* vertices, int vertexCount, int textureWidth, int textureHeight);

}  // namespace Engine

#include "engine/render/texel_exact.h"

#include <cmath>

namespace Engine {
namespace {
// Far below what a smoothed sample could show.
constexpr float kTolerance = 1.0f / 256;

bool Near(float a, float b) { return std::fabs(a - b) <= kTolerance; }
bool Whole(float v) { return Near(v, std::round(v)); }
}  // namespace

bool DrawsTexelForPixel(const Vertex* vertices, int vertexCount, int textureWidth, int textureHeight) {
    if (vertexCount <= 0 || textureWidth <= 0 || textureHeight <= 0) return false;
    const auto w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
    // With y up on screen and down in the texture, a texel-for-pixel draw keeps x - u w and y + v h.
    const float shiftX = vertices[0].position.x - vertices[0].uv.x * w;
    const float shiftY = vertices[0].position.y + vertices[0].uv.y * h;
    if (!Whole(shiftX) || !Whole(shiftY)) return false;
    for (int i = 1; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        if (!Near(v.position.x - v.uv.x * w, shiftX) || !Near(v.position.y + v.uv.y * h, shiftY)) return false;
    }
    return true;
}

}  // namespace Engine

/*
 * Draws a sprite as one textured quad and reports the bounds of the same four corners. Both take
 * their size from DrawnSize, shift the corners by the pivot and send them through the transform.
 * Without a sprite the pivot is the centre and the quad has no texture.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/affine2.h"
#include "engine/render/camera.h"

namespace Engine {

Vector2 SpriteRenderer::DrawnSize() const {
    // A size with only one positive side is ignored as a whole.
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->size() : Vector2{1, 1};
}

Bounds SpriteRenderer::bounds() const {
    Vector2 s = DrawnSize();
    Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    Affine2 a = Affine2::Of(transform());
    // Starts as a point on one corner, so the box never takes in unrelated space such as the world
    // origin.
    Bounds b{Vector3(a.Apply({-pivot.x * s.x, -pivot.y * s.y}), a.z), {}};
    b.Encapsulate(Vector3(a.Apply({(1 - pivot.x) * s.x, -pivot.y * s.y}), a.z));
    b.Encapsulate(Vector3(a.Apply({(1 - pivot.x) * s.x, (1 - pivot.y) * s.y}), a.z));
    b.Encapsulate(Vector3(a.Apply({-pivot.x * s.x, (1 - pivot.y) * s.y}), a.z));
    return b;
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    Vector2 s = DrawnSize();
    Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y + uv.height, v1 = uv.y;  // v0: bottom edge
    // Mirroring swaps texture coordinates, not positions, so the pivot and bounds stay as they
    // are.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Affine2 a = Affine2::Of(transform());
    // A width of 2 with pivot.x 0.25 runs from -0.5 to 1.5.
    float x0 = -pivot.x * s.x, x1 = (1 - pivot.x) * s.x, y0 = -pivot.y * s.y, y1 = (1 - pivot.y) * s.y;
    auto P = [&](float x, float y) { return ctx.Project(Vector3(a.Apply({x, y}), a.z)); };
    Vertex q[4] = {{P(x0, y0), color, {u0, v0}}, {P(x1, y0), color, {u1, v0}}, {P(x1, y1), color, {u1, v1}},
                   {P(x0, y1), color, {u0, v1}}};
    ctx.list.AddQuad(sprite ? sprite->texture.get() : nullptr, blend, q, ctx.Style(material.get()));
}

}  // namespace Engine

/*
 * Builds the image's mesh in local space: one quad when simple or full, a cropped quad for linear
 * fills, a triangle fan for radial ones. Populate first fits the rectangle to the sprite's aspect
 * if asked, then makes each vertex from normalized coordinates, so position and texture are cut
 * alike and a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

// A point on the boundary of the square [-1, 1]² in the direction of an angle (degrees).
Vector2 SquarePoint(float degrees) {
    Vector2 d = Vector2::FromAngle(degrees);
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) rt->SetSizeDelta(sprite->pixelRect.Size());
}

Rect Image::DrawnRect() const {
    Rect r = rect();
    if (!preserveAspect || !sprite || sprite->pixelRect.height <= 0 || r.height <= 0) return r;
    float aspect = sprite->pixelRect.width / sprite->pixelRect.height;
    // A square sprite in a 200 x 100 rectangle: 2 > 1, so the width becomes 100, moved in by 50.
    // In 100 x 200 the height becomes 100 instead, moved up by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void Image::Populate(DrawList& mesh, float) {
    Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0) return;
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    const Bitmap* texture = sprite ? sprite->texture.get() : nullptr;
    // A vertex at normalized rectangle coordinates (0, 0) bottom-left to (1, 1) top-right.
    auto V = [&](float nx, float ny) {
        // Local y runs up but texture rows run down, so v is flipped.
        return Vertex{{r.x + nx * r.width, r.y + ny * r.height}, color,
                      {uv.x + nx * uv.width, uv.y + (1 - ny) * uv.height}};
    };
    float fill = Mathf::Clamp01(fillAmount);
    if (type == Type::Simple || fill >= 1) {
        Vertex q[4] = {V(0, 0), V(1, 0), V(1, 1), V(0, 1)};
        mesh.AddQuad(texture, blend, q);
        return;
    }
    if (fill <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // At fill 0.25 the span is 0 to 0.25, or 0.75 to 1 from origin 1.
        float a = fillOrigin == 1 ? 1 - fill : 0, b = fillOrigin == 1 ? 1 : fill;
        Vertex q[4];
        if (fillMethod == FillMethod::Horizontal) q[0] = V(a, 0), q[1] = V(b, 0), q[2] = V(b, 1), q[3] = V(a, 1);
        else q[0] = V(0, a), q[1] = V(1, a), q[2] = V(1, b), q[3] = V(0, b);
        mesh.AddQuad(texture, blend, q);
        return;
    }
    // Radial: a fan about the centre, swept in the square of normalized coordinates so that an eighth of
    // the fill reaches a corner whatever the rectangle's shape.
    static const float kOriginAngle[4] = {-90, 0, 90, 180};
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = fill * 360;
    std::vector<float> angles{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The corner's distance from the start along the sweep. From the bottom, clockwise, at
        // fill 0.5, corners 225 and 135 lie at 45 and 135 within a sweep of 180, giving angles 0,
        // 45, 135, 180 and three triangles. A corner at the very end is dropped, as it would add
        // an empty triangle.
        float rel = Mathf::Repeat((corner - start) * dir, 360);
        if (rel > 1e-4f && rel < sweep - 1e-4f) angles.push_back(rel);
    }
    // The corners come in absolute order, which need not be the sweep's order.
    std::sort(angles.begin(), angles.end());
    angles.push_back(sweep);
    std::vector<Vertex> vertices{V(0.5f, 0.5f)};
    for (float rel : angles) {
        Vector2 p = SquarePoint(start + dir * rel);
        vertices.push_back(V((p.x + 1) / 2, (p.y + 1) / 2));
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    mesh.Add(texture, blend, vertices, indices);
}

}  // namespace Engine

#pragma once
// Turns a polyline in the world into a ribbon of triangles on screen: width in world units across the
// line in the xy plane, joined by averaged normals.
#include <vector>

#include "engine/render/render_component.h"

namespace Engine {

struct StripPoint {
    Vector3 position;
    float width;
    Color color;
    float u;  // texture coordinate along the strip
};

void AddStrip(const RenderContext& ctx, const std::vector<StripPoint>& points, const Bitmap* texture,
              BlendMode blend, const Material* material, bool loop = false);

}  // namespace Engine

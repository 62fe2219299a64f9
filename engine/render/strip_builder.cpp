/*
 * Builds a pair of vertices for each point, one on either side of the line, and joins neighbouring
 * pairs with two triangles. The offsets are made in world xy before projection, and both vertices
 * keep the point's z. The whole ribbon goes to the draw list in one Add.
 */
#include "engine/render/strip_builder.h"

namespace Engine {

void AddStrip(const RenderContext& ctx, const std::vector<StripPoint>& points, const Bitmap* texture,
              BlendMode blend, const Material* material, bool loop) {
    size_t n = points.size();
    if (n < 2) return;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(n * 2 + 2);
    auto normalOf = [](Vector2 d) { return Vector2{-d.y, d.x}.Normalized(); };
    // A loop visits its first point twice: 4 points give 5 pairs and 4 segments.
    size_t count = loop ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        const StripPoint& p = points[i];
        Vector2 prev = (loop || i > 0) ? points[(i + n - 1) % n].position.xy() : p.position.xy();
        Vector2 next = (loop || i + 1 < n) ? points[(i + 1) % n].position.xy() : p.position.xy();
        Vector2 nIn = normalOf(p.position.xy() - prev), nOut = normalOf(next - p.position.xy());
        Vector2 normal = (nIn + nOut).Normalized();
        // Where the line doubles back, the two normals cancel out and the outgoing one stands in.
        if (normal.SqrMagnitude() < 0.5f) normal = nOut.SqrMagnitude() > 0.5f ? nOut : nIn;
        // Keep sharp corners from spiking: the miter grows at most twice the half width.
        float cosHalf = Vector2::Dot(normal, nOut.SqrMagnitude() > 0.5f ? nOut : nIn);
        // A right-angle turn has cosHalf near 0.71 and a miter near 1.41; turns of 120 degrees or
        // more get 2.
        float miter = cosHalf > 0.5f ? 1 / cosHalf : 2;
        Vector2 offset = normal * (p.width * 0.5f * miter);
        // The closing pair continues the texture: u values 0, 0.25, 0.5, 0.75 end at 1 instead of
        // running back to 0.
        float u = loop && k == n ? p.u + 1 : p.u;
        vertices.push_back({ctx.Project(Vector3(p.position.xy() + offset, p.position.z)), p.color, {u, 0}});
        vertices.push_back({ctx.Project(Vector3(p.position.xy() - offset, p.position.z)), p.color, {u, 1}});
    }
    for (size_t k = 0; k + 1 < count; ++k) {
        int a = static_cast<int>(k * 2);
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    ctx.list.Add(texture, blend, vertices, indices, ctx.Style(material));
}

}  // namespace Engine

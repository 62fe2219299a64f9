/*
 * Cuts a textured quad down to the texture cells that hold something. It first refuses quads whose
 * texture mapping it cannot reproduce, then turns the quad's uv range into a block of cells. Rows
 * of that block are scanned for runs of used cells, and equal runs in consecutive rows merge into
 * taller spans. Each span goes back through the quad's own affine map to give four vertices, so
 * positions and uvs stay in step.
 */
#include "engine/render/quad_trim.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/bitmap_coverage.h"

namespace Engine {
namespace {
bool Near(Vector2 a, Vector2 b, float tolerance) { return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance; }

// A run of used cells, columns [first, last), over rows [top, bottom).
struct Span {
    int first, last, top, bottom;
};
}  // namespace

bool TrimQuad(const Bitmap& texture, const Vertex (&c)[4], std::vector<Vertex>& out) {
    const Vector2 p0 = c[0].position, ps = c[1].position - p0, pt = c[3].position - p0;
    const Vector2 uv0 = c[0].uv, us = c[1].uv - uv0, ut = c[3].uv - uv0;
    // The corners' mapping is one affine map only for a parallelogram with a rectangle of texture.
    if (!Near(p0 + ps + pt, c[2].position, 0.01f) || !Near(uv0 + us + ut, c[2].uv, 1e-6f)) return false;
    // Along each side only one texture axis may change, because S and T below each solve for one
    // axis alone. The zero tests keep their divisions valid.
    if (std::fabs(us.y) > 1e-7f || std::fabs(ut.x) > 1e-7f || us.x == 0 || ut.y == 0) return false;
    for (const Vertex& v : c)
        if (!(v.color == c[0].color) || v.uv.x < -1e-6f || v.uv.x > 1 + 1e-6f || v.uv.y < -1e-6f || v.uv.y > 1 + 1e-6f)
            return false;
    const BitmapCoverage& coverage = texture.Coverage();
    if (!coverage.anyClear) return false;

    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    const float x0 = std::min(uv0.x, uv0.x + us.x) * w, x1 = std::max(uv0.x, uv0.x + us.x) * w;
    const float y0 = std::min(uv0.y, uv0.y + ut.y) * h, y1 = std::max(uv0.y, uv0.y + ut.y) * h;
    const int k = BitmapCoverage::kCell;
    const int col0 = std::clamp(static_cast<int>(std::floor(x0 / k)), 0, coverage.columns - 1);
    // Rounded outward so that partly covered cells count: with k = 16, x0 = 20 and x1 = 50 give
    // columns 1 to 4, the last excluded. The clamps leave at least one column.
    const int col1 = std::clamp(static_cast<int>(std::ceil(x1 / k)), col0 + 1, coverage.columns);
    const int row0 = std::clamp(static_cast<int>(std::floor(y0 / k)), 0, coverage.rows - 1);
    const int row1 = std::clamp(static_cast<int>(std::ceil(y1 / k)), row0 + 1, coverage.rows);

    // Runs of used cells row by row; a run of the same columns as one in the row above lengthens it.
    std::vector<Span> spans, open, next;
    bool leftOut = false;
    for (int r = row0; r < row1; ++r) {
        next.clear();
        for (int col = col0; col < col1;) {
            if (!coverage.Used(col, r)) {
                leftOut = true;
                ++col;
                continue;
            }
            int end = col;
            while (end < col1 && coverage.Used(end, r)) ++end;
            // Only an exact match of columns merges, which keeps every span a rectangle. A used
            // run never starts at -1, so a span marked as carried on cannot match again.
            auto above = std::find_if(open.begin(), open.end(), [&](const Span& s) { return s.first == col && s.last == end; });
            if (above != open.end()) {
                above->bottom = r + 1;
                next.push_back(*above);
                above->first = -1;  // carried on
            } else {
                next.push_back({col, end, r, r + 1});
            }
            col = end;
        }
        // Spans that this row did not lengthen are finished.
        for (const Span& s : open)
            if (s.first >= 0) spans.push_back(s);
        open.swap(next);
    }
    spans.insert(spans.end(), open.begin(), open.end());
    if (!leftOut) return false;

    // Texel x, y to the quad's own coordinates s, t (0..1 from corner 0 towards corners 1 and 3).
    auto S = [&](float x) { return (x / w - uv0.x) / us.x; };
    auto T = [&](float y) { return (y / h - uv0.y) / ut.y; };
    for (const Span& span : spans) {
        // Cells reaching past the quad's texture range are cut back to it, so nothing is drawn
        // outside the quad.
        float sa = S(std::max(x0, static_cast<float>(span.first * k))), sb = S(std::min(x1, static_cast<float>(span.last * k)));
        float ta = T(std::max(y0, static_cast<float>(span.top * k))), tb = T(std::min(y1, static_cast<float>(span.bottom * k)));
        // A mirrored quad has a negative us.x and S runs backwards: with uv0.x = 1, us.x = -1 and
        // w = 64, texels 0 and 16 give 1 and 0.75.
        if (sa > sb) std::swap(sa, sb);
        if (ta > tb) std::swap(ta, tb);
        auto V = [&](float s, float t) {
            return Vertex{p0 + ps * s + pt * t, c[0].color, {uv0.x + us.x * s, uv0.y + ut.y * t}};
        };
        out.insert(out.end(), {V(sa, ta), V(sb, ta), V(sb, tb), V(sa, tb)});
    }
    return true;
}

}  // namespace Engine

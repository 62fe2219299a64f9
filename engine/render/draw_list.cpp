#include "engine/render/draw_list.h"

#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/bitmap_coverage.h"
#include "engine/render/bitmap_variants.h"
#include "engine/render/material.h"
#include "engine/render/quad_trim.h"

namespace Engine {
namespace {
// Below half a step of a colour byte a channel draws as 0.
constexpr float kInvisible = 0.5f / 255;
// Quads smaller than this (square pixels) are drawn whole: looking at their texture would cost more than
// the pixels it saves.
constexpr float kTrimArea = 64 * 64;

bool Shows(BlendMode blend, const Color& c) {
    if (c.a < kInvisible) return false;
    return blend != BlendMode::Additive || c.r >= kInvisible || c.g >= kInvisible || c.b >= kInvisible;
}
}  // namespace

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clip_.reset();
}

void DrawList::AddRaw(const Bitmap* texture, BlendMode blend, std::span<const Vertex> vertices,
                      std::span<const int> indices, float alphaScale, bool desaturate, float saturation, Color tint) {
    if (vertices.empty() || indices.empty()) return;
    int base = static_cast<int>(vertices_.size());
    bool shows = false, seeThrough = false;
    for (const Vertex& v : vertices) {
        Vertex out = v;
        out.color = out.color * tint;
        if (desaturate) out.color = Desaturate(out.color, saturation);
        out.color.a *= alphaScale;
        shows = shows || Shows(blend, out.color);
        seeThrough = seeThrough || out.color.a < 1 - kInvisible;
        vertices_.push_back(out);
    }
    if (blend == BlendMode::Opaque && seeThrough) blend = BlendMode::Alpha;
    // Fully transparent (or adding no light): it would not change a pixel.
    if (!shows) {
        vertices_.resize(base);
        return;
    }
    bool join = !batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend &&
                batches_.back().clip == clip_;
    if (!join) batches_.push_back({texture, blend, clip_, static_cast<int>(indices_.size()), 0});
    for (int i : indices) indices_.push_back(base + i);
    batches_.back().indexCount += static_cast<int>(indices.size());
}

void DrawList::Add(const Bitmap* texture, BlendMode blend, std::span<const Vertex> vertices,
                   std::span<const int> indices, const DrawStyle& style) {
    Color tint = Color::White();
    float saturation = 1, glow = 1;
    if (style.material) {
        tint = style.material->color;
        saturation = std::clamp(style.material->saturation(), 0.0f, 1.0f);
        glow = style.material->glow();
    }
    bool desaturate = saturation < 1;
    const Bitmap* tex = texture;
    if (desaturate && tex && style.variants) tex = style.variants->Desaturated(tex, saturation);
    AddRaw(tex, blend, vertices, indices, style.alpha, desaturate, saturation, tint);
    // Glow above 1 is light added on top: one additive copy of up to full strength.
    if (glow > 1.001f) AddRaw(tex, BlendMode::Additive, vertices, indices, style.alpha * std::min(glow - 1, 1.0f),
                               desaturate, saturation, tint);
}

void DrawList::AddQuad(const Bitmap* texture, BlendMode blend, const Vertex (&corners)[4], const DrawStyle& style) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const Vector2 p0 = corners[0].position;
    float area = std::fabs(Vector2::Cross(corners[1].position - p0, corners[2].position - p0)) / 2 +
                 std::fabs(Vector2::Cross(corners[2].position - p0, corners[3].position - p0)) / 2;
    if (!texture || !(area >= kTrimArea)) {
        Add(texture, blend, corners, kQuad, style);
        return;
    }
    // Fading (the style's alpha, a material's colour) turns it back to Alpha as it is added.
    if (blend == BlendMode::Alpha && texture->Coverage().opaque) {
        Add(texture, BlendMode::Opaque, corners, kQuad, style);
        return;
    }
    trimmed_.clear();
    if (!TrimQuad(*texture, corners, trimmed_)) {
        Add(texture, blend, corners, kQuad, style);
        return;
    }
    // One call for all the pieces, so that they stay one batch with one style.
    trimmedIndices_.clear();
    for (int q = 0; q < static_cast<int>(trimmed_.size()) / 4; ++q)
        for (int i : kQuad) trimmedIndices_.push_back(q * 4 + i);
    Add(texture, blend, trimmed_, trimmedIndices_, style);
}

void DrawList::Append(const DrawList& other, const std::function<Vector2(Vector2)>& map, const DrawStyle& style) {
    std::vector<Vertex> mapped;
    std::vector<int> local;
    for (const Batch& b : other.batches_) {
        // Re-base each batch on its own vertices so the mapping runs once per vertex used.
        mapped.clear();
        local.clear();
        int lo = INT32_MAX, hi = -1;
        for (int i = 0; i < b.indexCount; ++i) {
            int idx = other.indices_[b.firstIndex + i];
            lo = std::min(lo, idx);
            hi = std::max(hi, idx);
        }
        for (int i = lo; i <= hi; ++i) {
            Vertex v = other.vertices_[i];
            v.position = map(v.position);
            mapped.push_back(v);
        }
        for (int i = 0; i < b.indexCount; ++i) local.push_back(other.indices_[b.firstIndex + i] - lo);
        Add(b.texture, b.blend, mapped, local, style);
    }
}

void DrawList::Flush(Renderer& renderer) {
    std::optional<Rect> current;
    bool clipSet = false;
    for (const Batch& b : batches_) {
        if (!clipSet || b.clip != current) {
            renderer.SetClip(b.clip);
            current = b.clip;
            clipSet = true;
        }
        renderer.DrawGeometry(b.texture, b.blend, vertices_.data(), static_cast<int>(vertices_.size()),
                              indices_.data() + b.firstIndex, b.indexCount);
    }
    if (current) renderer.SetClip(std::nullopt);
    Clear();
}

float DrawList::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Vector2 a = vertices_[indices_[i]].position, b = vertices_[indices_[i + 1]].position,
                c = vertices_[indices_[i + 2]].position;
        area += std::fabs(Vector2::Cross(b - a, c - a)) / 2;
    }
    return area;
}

}  // namespace Engine

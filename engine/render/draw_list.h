#pragma once
// Triangles collected for one frame (or one graphic), grouped into batches of one texture, blend mode and
// clip so the device gets few calls. Consecutive additions that share all three join one batch.
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class Material;
class BitmapVariants;

// What a material and a fading group do to what is added.
struct DrawStyle {
    const Material* material = nullptr;
    BitmapVariants* variants = nullptr;  // where desaturated textures come from; none: colours only
    float alpha = 1;
};

class DrawList {
public:
    struct Batch {
        const Bitmap* texture;
        BlendMode blend;
        std::optional<Rect> clip;
        int firstIndex;
        int indexCount;
    };

    void Clear();
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }
    const std::optional<Rect>& clip() const { return clip_; }

    // Indices are relative to the vertices given here. What would change no pixel (alpha 0, or additive
    // light of no colour) is left out; Opaque drawn less than fully opaque blends as Alpha.
    void Add(const Bitmap* texture, BlendMode blend, std::span<const Vertex> vertices, std::span<const int> indices,
             const DrawStyle& style = {});
    // Corners in order bottom-left, bottom-right, top-right, top-left. A large quad leaves out the clear
    // parts of its texture, and one fully opaque is drawn without blending.
    void AddQuad(const Bitmap* texture, BlendMode blend, const Vertex (&corners)[4], const DrawStyle& style = {});
    // Everything of another list, with positions mapped and the style applied.
    void Append(const DrawList& other, const std::function<Vector2(Vector2)>& map, const DrawStyle& style = {});

    // Sends the batches to the device, then clears.
    void Flush(Renderer& renderer);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }
    // Sum of the triangle areas in pixels (tests of geometry).
    float Area() const;

private:
    void AddRaw(const Bitmap* texture, BlendMode blend, std::span<const Vertex> vertices, std::span<const int> indices,
                float alphaScale, bool desaturate, float saturation, Color tint);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::optional<Rect> clip_;
    std::vector<Vertex> trimmed_;  // scratch of AddQuad
    std::vector<int> trimmedIndices_;
};

}  // namespace Engine

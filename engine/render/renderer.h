#pragma once
// The drawing device. Screen space everywhere in the engine: pixels, origin at the bottom-left corner of
// the output, y up. A renderer gets indexed triangles of one texture (or none) and one blend mode at a time.
#include <filesystem>
#include <optional>

#include "engine/color.h"
#include "engine/math.h"

namespace Engine {

class Bitmap;

struct Vertex {
    Vector2 position;  // screen pixels
    Color color = Color::White();
    Vector2 uv;        // texture coordinates, (0, 0) at the top-left corner of the texture
};

// Opaque replaces what is under it: drawing picks it for an opaque picture drawn fully opaque, as the
// same pixels come out without reading the ones below.
enum class BlendMode { Alpha, Additive, Opaque };

struct ScreenSize {
    int width = 0, height = 0;
    constexpr bool operator==(const ScreenSize&) const = default;
};

struct RenderStats {
    long drawCalls = 0;
    long triangles = 0;
    long frames = 0;
    long nearestDraws = 0;  // draws of a texture shown texel for pixel, sampled without smoothing
    double pixels = 0;      // the triangles' area, in the device's pixels (of a layer's, in its own)
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual ScreenSize OutputSize() const = 0;
    virtual void Clear(Color color) = 0;
    // Draws count/3 triangles; texture may be null (vertex colours only).
    virtual void DrawGeometry(const Bitmap* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;
    // Pixels outside the rectangle are left alone until the clip is reset.
    virtual void SetClip(std::optional<Rect> screenRect) = 0;
    // Shows the frame.
    virtual void Present() = 0;
    // Copies the frame drawn so far (call before Present). False when the device cannot.
    virtual bool ReadPixels(Bitmap& into) = 0;

    // Offscreen layers at 1/divisor of the output's resolution, for soft pictures that would cost a
    // rasterizer on the processor much at full size (the sky's light, nebulae). Draws between BeginLayer
    // and EndLayer go to the layer, cleared first, in the frame's own coordinates. AddLayer adds the
    // layer's light to the frame or, when its first draw covered it opaquely, puts it in place of the
    // frame. Layers are filled before the frame is cleared, so that the frame is drawn in one go. False:
    // the device has no layers, and the caller draws those pictures into the frame.
    virtual bool BeginLayer(int /*index*/, int /*divisor*/) { return false; }
    virtual void EndLayer() {}
    virtual void AddLayer(int /*index*/, bool /*replaces*/) {}
    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;
};

}  // namespace Engine

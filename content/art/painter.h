#pragma once
// Drawing sprites by code: shapes given as signed distances (pixels, negative inside) are laid over the
// picture with anti-aliased edges, in a colour that may vary over the shape. Coordinates are pixels from
// the bottom-left corner, y up.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/bitmap.h"

namespace Content::Art {

using Engine::Color;
using Engine::Vector2;

// The painter asks a shape for whole runs of pixels at a time, at most this many.
constexpr int kRowRun = 64;

// What a signed distance computes: one point, or a run of pixel centres on one row.
class Shape {
public:
    virtual ~Shape() = default;
    virtual float At(Vector2 p) const = 0;
    // out[i] for the pixel centres {x0 + i + 0.5, y + 0.5}, i < n (n <= kRowRun): At's value wherever it
    // lies within half a pixel of the edge; elsewhere any value on the same side past half a pixel (the
    // painter's coverage is the same for all of them, and min, max and negation keep that).
    virtual void Row(int x0, int y, int n, float* out) const;
};

// A signed distance, and where known the box outside which it is more than half a pixel (a shape's edge
// covers nothing there). Any float(Vector2) callable converts to one with no box.
class Distance {
public:
    Distance(std::shared_ptr<const Shape> shape, std::optional<Engine::Rect> bounds)
        : shape_(std::move(shape)), bounds_(bounds) {}
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<float, const F&, Vector2> &&
                                                !std::is_same_v<std::decay_t<F>, Distance>>>
    Distance(F f) : Distance(FromFunction(std::function<float(Vector2)>(std::move(f)))) {}

    float operator()(Vector2 p) const { return shape_->At(p); }
    void Row(int x0, int y, int n, float* out) const { shape_->Row(x0, y, n, out); }
    const std::optional<Engine::Rect>& bounds() const { return bounds_; }

private:
    friend Distance Bounded(Distance shape, const Engine::Rect& box);
    static Distance FromFunction(std::function<float(Vector2)> f);
    std::shared_ptr<const Shape> shape_;
    std::optional<Engine::Rect> bounds_;
};

// A colour over the picture. Solid colours and linear gradients are known as such: filling with them calls
// no function object per pixel.
class Paint {
public:
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<Color, const F&, Vector2> &&
                                                !std::is_same_v<std::decay_t<F>, Paint>>>
    Paint(F f) : f_(std::move(f)) {}
    static Paint Constant(Color c);
    static Paint Linear(Vector2 from, Color a, Vector2 to, Color b);

    Color operator()(Vector2 p) const {
        if (solid_) return *solid_;
        if (!linear_) return f_(p);
        const Gradient& g = *linear_;
        return Color::Lerp(g.a, g.b, Engine::Mathf::Clamp01(Vector2::Dot(p - g.from, g.d) / g.len2));
    }

private:
    Paint() = default;
    struct Gradient {
        Vector2 from, d;
        float len2;
        Color a, b;
    };
    std::function<Color(Vector2)> f_;
    std::optional<Color> solid_;
    std::optional<Gradient> linear_;
};

class Painter {
public:
    Painter(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 center() const { return {width_ * 0.5f, height_ * 0.5f}; }

    // Lays a shape over the picture ("over" compositing), looking only at pixels inside area (if given).
    void Fill(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area = std::nullopt);
    void Fill(const Distance& shape, Color color, std::optional<Engine::Rect> area = std::nullopt);
    // Adds light: colour times alpha times the shape's coverage is added to the colour channels.
    void Add(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area = std::nullopt);
    // Every pixel, no shape.
    void Shade(const Paint& paint);

    std::shared_ptr<Engine::Bitmap> ToBitmap() const;

private:
    // Calls blend(pixel, colour, coverage times alpha) where the shape covers a pixel.
    template <class Blend>
    void Cover(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area, Blend&& blend);
    int width_, height_;
    std::vector<Color> pixels_;  // straight alpha, rows from the bottom
};

// The square around a circle, for Fill's area.
Engine::Rect Around(Vector2 c, float r);

// Signed distances.
Distance Circle(Vector2 c, float r);
Distance Ellipse(Vector2 c, Vector2 radii);
Distance RoundedBox(Vector2 c, Vector2 halfSize, float radius);
Distance Capsule(Vector2 a, Vector2 b, float r);
Distance Polygon(std::vector<Vector2> points);
// A ring of a given width around radius r; with an arc, only between two angles (degrees, counter-clockwise).
Distance Ring(Vector2 c, float r, float width);
Distance Arc(Vector2 c, float r, float width, float fromDegrees, float toDegrees);
Distance Union(Distance a, Distance b);
Distance Subtract(Distance a, Distance b);
Distance Intersect(Distance a, Distance b);
// A shape of one's own (a lambda) that covers nothing outside box: painting it looks only there.
Distance Bounded(Distance shape, const Engine::Rect& box);

// Paints.
Paint Solid(Color c);
Paint LinearGradient(Vector2 from, Color a, Vector2 to, Color b);
Paint RadialGradient(Vector2 c, float r, Color inner, Color outer);
// A soft light falling off from the centre: alpha = (1 - d/r)^power.
Paint GlowPaint(Vector2 c, float r, Color color, float power = 2);

// Fractal noise in [0, 1] from the engine's Perlin noise.
float Fbm(float x, float y, int octaves = 4);

}  // namespace Content::Art

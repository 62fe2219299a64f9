#pragma once
// Drawing sprites by code: shapes given as signed distances (pixels, negative inside) are laid over the
// picture with anti-aliased edges, in a colour that may vary over the shape. Coordinates are pixels from
// the bottom-left corner, y up.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/bitmap.h"

namespace Content::Art {

using Engine::Color;
using Engine::Vector2;

using Distance = std::function<float(Vector2)>;
using Paint = std::function<Color(Vector2)>;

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
    void Shade(const Paint& paint) { Fill([](Vector2) { return -1e9f; }, paint); }

    std::shared_ptr<Engine::Bitmap> ToBitmap() const;

private:
    template <class F>
    void ForEach(std::optional<Engine::Rect> area, F&& f);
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

// Paints.
Paint Solid(Color c);
Paint LinearGradient(Vector2 from, Color a, Vector2 to, Color b);
Paint RadialGradient(Vector2 c, float r, Color inner, Color outer);
// A soft light falling off from the centre: alpha = (1 - d/r)^power.
Paint GlowPaint(Vector2 c, float r, Color color, float power = 2);

// Fractal noise in [0, 1] from the engine's Perlin noise.
float Fbm(float x, float y, int octaves = 4);

}  // namespace Content::Art

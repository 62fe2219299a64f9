/*
 * Paints antialiased pictures in memory from two kinds of function: a Shape giving the signed
 * distance to an edge, and a Paint giving a colour at a point. Fill evaluates both at pixel
 * centres and blends the result over what is there, so the order of the fills matters. ToBitmap
 * then copies the finished picture into an engine bitmap, turning the rows over.
 */
#include "platform/store_ui/pixel_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bitmap.h"

namespace Platform {

using Engine::Color;
using Engine::Vector2;

PixelPicture::PixelPicture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<size_t>(width_) * height_, fill) {}

void PixelPicture::Fill(const Shape& shape, const Paint& paint, std::optional<Engine::Rect> area) {
    Engine::Rect r = area.value_or(Engine::Rect{0, 0, float(width_), float(height_)});
    // The area is rounded outwards to whole pixels and cut to the picture, so one that lies partly
    // outside is allowed.
    int x0 = std::max(0, int(std::floor(r.xMin()))), x1 = std::min(width_, int(std::ceil(r.xMax())));
    int y0 = std::max(0, int(std::floor(r.yMin()))), y1 = std::min(height_, int(std::ceil(r.yMax())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            // Turns distance into a soft edge one pixel wide: -0.5 or less covers fully, 0 covers
            // half, and 0.5 or more leaves the pixel alone.
            float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Color c = paint(p);
            float a = c.a * coverage;
            Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
            // Source-over blending with colours not multiplied by alpha, hence the division by
            // out. Half coverage of an opaque colour over a clear pixel keeps the full colour with
            // alpha 0.5; over an opaque pixel it gives an even mix.
            float out = a + dst.a * (1 - a);
            if (out <= 0) continue;
            auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out; };
            dst = Color(mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), out);
        }
    }
}

void PixelPicture::Fill(const Shape& shape, Color color, std::optional<Engine::Rect> area) {
    Fill(shape, [color](Vector2) { return color; }, area);
}

std::shared_ptr<Engine::Bitmap> PixelPicture::ToBitmap() const {
    auto bitmap = std::make_shared<Engine::Bitmap>(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) bitmap->SetPixel(x, height_ - 1 - y, At(x, y));
    return bitmap;
}

PixelPicture::Shape PixelPicture::Circle(Vector2 center, float radius) {
    return [=](Vector2 p) { return Vector2::Distance(p, center) - radius; };
}

PixelPicture::Shape PixelPicture::Box(Vector2 center, Vector2 half, float corner) {
    return [=](Vector2 p) {
        // Measures from the box shrunk by the corner radius, then takes the radius off again. With
        // half {10, 10} and corner 4, a point 10 to the right of the centre has qx 4 and qy -6,
        // giving 4 - 4 = 0, on the edge; the centre gives -6 - 4 = -10.
        float qx = std::fabs(p.x - center.x) - half.x + corner, qy = std::fabs(p.y - center.y) - half.y + corner;
        float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Magnitude();
        return outside + std::min(std::max(qx, qy), 0.0f) - corner;
    };
}

PixelPicture::Shape PixelPicture::Star(Vector2 center, float outer, float inner, int points) {
    // The outline's corners; a point's distance is to the nearest edge, negative inside the polygon.
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between tip and notch. Five points make ten corners 36 degrees apart,
        // starting with a tip at 90.
        float angle = 90.0f + 180.0f * i / points;
        corners.push_back(center + Vector2::FromAngle(angle) * (i % 2 ? inner : outer));
    }
    return [corners](Vector2 p) {
        float best = 1e9f;
        bool inside = false;
        // j trails i and starts at the last corner, which closes the outline.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            Vector2 a = corners[j], b = corners[i], ab = b - a;
            float t = std::clamp(Vector2::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
            best = std::min(best, Vector2::Distance(p, a + ab * t));
            // Even-odd test: each edge crossed to the right of the point flips inside. An edge
            // with both ends at the same height fails the first condition, so ab.y is not zero in
            // the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y) inside = !inside;
        }
        return inside ? -best : best;
    };
}

// Below fromY the colour stays bottom and above toY it stays top; from 0 to 100, y 25 gives a
// quarter of the way. The two heights must differ.
PixelPicture::Paint PixelPicture::Vertical(float fromY, Color bottom, float toY, Color top) {
    return [=](Vector2 p) { return Color::Lerp(bottom, top, std::clamp((p.y - fromY) / (toY - fromY), 0.0f, 1.0f)); };
}

}  // namespace Platform

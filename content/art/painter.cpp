#include "content/art/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/noise.h"

namespace Content::Art {

using Engine::Mathf::Clamp01;

Painter::Painter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<size_t>(width_) * height_, Color::Clear()) {}

Engine::Rect Around(Vector2 c, float r) { return {c.x - r - 1, c.y - r - 1, 2 * r + 2, 2 * r + 2}; }

template <class F>
void Painter::ForEach(std::optional<Engine::Rect> area, F&& f) {
    int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
    if (area) {
        x0 = std::max(0, static_cast<int>(std::floor(area->xMin())));
        y0 = std::max(0, static_cast<int>(std::floor(area->yMin())));
        x1 = std::min(width_, static_cast<int>(std::ceil(area->xMax())));
        y1 = std::min(height_, static_cast<int>(std::ceil(area->yMax())));
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(x, y);
}

template <class Blend>
void Painter::Cover(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area, Blend&& blend) {
    ForEach(area, [&](int x, int y) {
        Vector2 p{x + 0.5f, y + 0.5f};
        float coverage = Clamp01(0.5f - shape(p));
        if (coverage <= 0) return;
        Color src = paint(p);
        float k = Clamp01(src.a * coverage);
        if (k > 0) blend(pixels_[static_cast<size_t>(y) * width_ + x], src, k);
    });
}

void Painter::Fill(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area) {
    Cover(shape, paint, area, [](Color& dst, Color src, float a) {
        float outA = a + dst.a * (1 - a);
        dst = {(src.r * a + dst.r * dst.a * (1 - a)) / outA, (src.g * a + dst.g * dst.a * (1 - a)) / outA,
               (src.b * a + dst.b * dst.a * (1 - a)) / outA, outA};
    });
}

void Painter::Fill(const Distance& shape, Color color, std::optional<Engine::Rect> area) {
    Fill(shape, Solid(color), area);
}

void Painter::Add(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area) {
    Cover(shape, paint, area, [](Color& dst, Color src, float k) {
        // Light on a clear pixel makes it as opaque as the light is strong.
        float outA = std::max(dst.a, k);
        float w = dst.a / outA;
        dst = {std::min(1.0f, dst.r * w + src.r * k / outA), std::min(1.0f, dst.g * w + src.g * k / outA),
               std::min(1.0f, dst.b * w + src.b * k / outA), outA};
    });
}

std::shared_ptr<Engine::Bitmap> Painter::ToBitmap() const {
    auto b = std::make_shared<Engine::Bitmap>(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) b->SetPixel(x, height_ - 1 - y, pixels_[static_cast<size_t>(y) * width_ + x]);
    return b;
}

Distance Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return (p - c).Magnitude() - r; };
}

Distance Ellipse(Vector2 c, Vector2 radii) {
    return [=](Vector2 p) {
        Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        return (q.Magnitude() - 1) * std::min(radii.x, radii.y);
    };
}

Distance RoundedBox(Vector2 c, Vector2 half, float radius) {
    return [=](Vector2 p) {
        Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Distance Capsule(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) {
        Vector2 pa = p - a, ba = b - a;
        float h = Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, ba.SqrMagnitude()));
        return (pa - ba * h).Magnitude() - r;
    };
}

Distance Polygon(std::vector<Vector2> v) {
    return [v = std::move(v)](Vector2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            Vector2 e = v[j] - v[i], w = p - v[i];
            float h = Clamp01(Vector2::Dot(w, e) / std::max(1e-6f, e.SqrMagnitude()));
            d = std::min(d, (w - e * h).Magnitude());
            if (((v[i].y > p.y) != (v[j].y > p.y)) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Distance Ring(Vector2 c, float r, float width) {
    return [=](Vector2 p) { return std::fabs((p - c).Magnitude() - r) - width / 2; };
}

Distance Arc(Vector2 c, float r, float width, float from, float to) {
    float span = Engine::Mathf::Repeat(to - from, 360.0f);
    Vector2 a = c + Vector2::FromAngle(from) * r, b = c + Vector2::FromAngle(to) * r;
    return [=](Vector2 p) {
        float ang = Engine::Mathf::Repeat(std::atan2(p.y - c.y, p.x - c.x) * Engine::kRad2Deg - from, 360.0f);
        if (ang <= span) return std::fabs((p - c).Magnitude() - r) - width / 2;
        // Round ends.
        return std::min((p - a).Magnitude(), (p - b).Magnitude()) - width / 2;
    };
}

Distance Union(Distance a, Distance b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
Distance Subtract(Distance a, Distance b) {
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Distance Intersect(Distance a, Distance b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}

Paint Solid(Color c) {
    return [=](Vector2) { return c; };
}

Paint LinearGradient(Vector2 from, Color a, Vector2 to, Color b) {
    Vector2 d = to - from;
    float len2 = std::max(1e-6f, d.SqrMagnitude());
    return [=](Vector2 p) { return Color::Lerp(a, b, Clamp01(Vector2::Dot(p - from, d) / len2)); };
}

Paint RadialGradient(Vector2 c, float r, Color inner, Color outer) {
    return [=](Vector2 p) { return Color::Lerp(inner, outer, Clamp01((p - c).Magnitude() / r)); };
}

Paint GlowPaint(Vector2 c, float r, Color color, float power) {
    return [=](Vector2 p) {
        float t = Clamp01(1 - (p - c).Magnitude() / r);
        return color.WithAlpha(color.a * std::pow(t, power));
    };
}

float Fbm(float x, float y, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Engine::PerlinNoise(x, y) * amp;
        norm += amp;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace Content::Art

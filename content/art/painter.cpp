/*
 * Turns shapes described by signed distances into anti-aliased pixels. The shape functions wrap a
 * formula in Direct, or two shapes in Combined, together with a box that limits where painting
 * looks. Painter::Cover clips the picture to that box, asks the shape for runs of distances, turns
 * them into coverage, samples the paint and hands each touched pixel to the blend of Fill or Add.
 * Each call blends with what is already in the picture, so the order of calls decides what ends up
 * on top. ToBitmap finally copies the picture out as bytes.
 */
#include "content/art/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/noise.h"
#include "engine/render/bitmap_byte.h"

namespace Content::Art {

using Engine::Mathf::Clamp01;
using Engine::Rect;

// The fallback for a shape that defines only At: one virtual call per pixel, taken at the pixel's
// centre, so pixel 3 is measured at 3.5.
void Shape::Row(int x0, int y, int n, float* out) const {
    for (int i = 0; i < n; ++i) out[i] = At({(x0 + i) + 0.5f, y + 0.5f});
}

namespace {

// A shape whose distance is one inline function: the row loop calls it directly.
template <class F>
class Direct final : public Shape {
public:
    explicit Direct(F f) : f_(std::move(f)) {}
    float At(Vector2 p) const override { return f_(p); }
    void Row(int x0, int y, int n, float* out) const override {
        for (int i = 0; i < n; ++i) out[i] = f_(Vector2{(x0 + i) + 0.5f, y + 0.5f});
    }

private:
    F f_;
};

// Each lambda has its own type and so gets its own Direct, which lets its formula be inlined in
// the row loop. The bounds must hold every point nearer than half a pixel, as Painter::Cover never
// looks outside them; nullopt means anywhere.
template <class F>
Distance Make(F f, std::optional<Rect> bounds) {
    return Distance(std::make_shared<Direct<F>>(std::move(f)), bounds);
}

// Where a distance under half a pixel can be: a centre with half extents, and a pixel more for rounding.
Rect Box(Vector2 c, Vector2 half) {
    // Negative extents count as zero, so the box never turns inside out. A circle of radius 10 at
    // x 64 gets 52.5 to 75.5.
    float hx = std::max(0.0f, half.x) + 1.5f, hy = std::max(0.0f, half.y) + 1.5f;
    return {c.x - hx, c.y - hy, 2 * hx, 2 * hy};
}
Rect Cover(Rect a, Rect b) {
    float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}
// Boxes that do not meet give a width or height of zero, not a negative one.
Rect Overlap(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    return {x0, y0, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x0), std::max(0.0f, std::min(a.yMax(), b.yMax()) - y0)};
}

// The box of an arc: its round ends, and the ring's outermost points at the axes the arc passes (an axis
// near either end counts, to be safe). A ring wider than its radius reaches the centre too.
Rect ArcBounds(Vector2 c, float r, float width, float from, float span, Vector2 a, Vector2 b) {
    float w = std::fabs(width) / 2, outer = std::fabs(r) + w;
    // With a negative radius the end points lie opposite their angles, which the axis test below
    // does not allow for, so the whole ring's box is taken.
    if (r < 0) return Box(c, {outer, outer});
    Rect box = Cover(Box(a, {w, w}), Box(b, {w, w}));
    for (float axis : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // The axis's angle counted from the arc's start. For an arc from -45 to 45 the span is 90:
        // axis 0 gives 45 and counts, axis 90 gives 135 and does not.
        float at = Engine::Mathf::Repeat(axis - from, 360.0f);
        if (at <= span + 1 || at >= 359) box = Cover(box, Box(c + Vector2::FromAngle(axis) * outer, {0, 0}));
    }
    if (r - w < 1) box = Cover(box, Box(c, {0, 0}));
    return box;
}

// Two shapes combined pixel by pixel. In a row, where the first shape's value alone puts every pixel of a
// run half a pixel or more inside or outside, the second is not asked at all (see Shape::Row).
template <class Op>
class Combined final : public Shape {
public:
    Combined(Distance first, Distance second) : first_(std::move(first)), second_(std::move(second)) {}
    float At(Vector2 p) const override { return Op::Join(first_(p), second_(p)); }
    void Row(int x0, int y, int n, float* out) const override {
        // Holds the second shape's run, which is why n must not exceed kRowRun; the first shape's
        // run goes straight into out.
        float other[kRowRun];
        first_.Row(x0, y, n, out);
        bool settled = true;
        // A single unsettled pixel sends the whole run to the second shape.
        for (int i = 0; i < n; ++i) settled = settled && Op::Settles(out[i]);
        if (settled) {
            for (int i = 0; i < n; ++i) out[i] = Op::Alone(out[i]);
            return;
        }
        second_.Row(x0, y, n, other);
        for (int i = 0; i < n; ++i) out[i] = Op::Join(out[i], other[i]);
    }

private:
    Distance first_, second_;
};

// At -0.5 or less the pixel is fully covered, and min can only take the value lower.
struct UnionOp {
    static float Join(float a, float b) { return std::min(a, b); }
    static bool Settles(float a) { return a <= -0.5f; }
    static float Alone(float a) { return a; }
};
// At 0.5 or more the pixel is not covered, and max can only take the value higher.
struct IntersectOp {
    static float Join(float a, float b) { return std::max(a, b); }
    static bool Settles(float a) { return a >= 0.5f; }
    static float Alone(float a) { return a; }
};
// The cut shape first: max(a, -b) is settled where b is deep inside.
struct CutOp {
    static float Join(float cut, float a) { return std::max(a, -cut); }
    static bool Settles(float cut) { return cut <= -0.5f; }
    // With cut = -3 the result is max(a, 3), at least 3 whatever a is, so 3 alone gives the same
    // zero coverage.
    static float Alone(float cut) { return -cut; }
};

template <class Op>
Distance Combine(Distance first, Distance second, std::optional<Rect> bounds) {
    return Distance(std::make_shared<Combined<Op>>(std::move(first), std::move(second)), bounds);
}

// The pixels [x0, x1) x [y0, y1) of a picture inside a rectangle.
struct Span {
    int x0, y0, x1, y1;
    // Rounds outwards so that partly covered pixels stay in: 52.5 to 75.5 becomes [52, 76). The
    // span may end up empty, with x0 at or past x1, and the loops over it then do nothing.
    void Clip(const Rect& r) {
        x0 = std::max(x0, Whole(std::floor(r.xMin())));
        y0 = std::max(y0, Whole(std::floor(r.yMin())));
        x1 = std::min(x1, Whole(std::ceil(r.xMax())));
        y1 = std::min(y1, Whole(std::ceil(r.yMax())));
    }
    // Far beyond any picture (and not a number) stays within int.
    static int Whole(float v) { return static_cast<int>(v > -1e7f ? (v < 1e7f ? v : 1e7f) : -1e7f); }
};

}  // namespace

// Without a box such a shape is measured over the whole picture or the caller's area, unless
// Bounded or Intersect gives it one.
Distance Distance::FromFunction(std::function<float(Vector2)> f) {
    return Make(std::move(f), std::nullopt);
}

Paint Paint::Constant(Color c) {
    // Only solid_ is set; f_ stays empty, so operator() has to test solid_ and linear_ before it
    // calls f_.
    Paint p;
    p.solid_ = c;
    return p;
}

// Sizes below 1 become 1. The pixel count is computed from width_ and height_, so these must stay
// declared before pixels_; the cast makes the product a size_t.
Painter::Painter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<size_t>(width_) * height_, Color::Clear()) {}

Engine::Rect Around(Vector2 c, float r) { return {c.x - r - 1, c.y - r - 1, 2 * r + 2, 2 * r + 2}; }

// The loop shared by Fill and Add. The span starts as the whole picture and only shrinks, so row
// and column indices stay within pixels_ whatever the area or box.
template <class Blend>
void Painter::Cover(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area, Blend&& blend) {
    // Pixels outside the shape's box are left alone: their coverage is zero.
    Span span{0, 0, width_, height_};
    if (area) span.Clip(*area);
    if (shape.bounds()) span.Clip(*shape.bounds());
    float distance[kRowRun];
    for (int y = span.y0; y < span.y1; ++y) {
        Color* row = pixels_.data() + static_cast<size_t>(y) * width_;
        for (int x0 = span.x0; x0 < span.x1; x0 += kRowRun) {
            int n = std::min(kRowRun, span.x1 - x0);
            shape.Row(x0, y, n, distance);
            for (int i = 0; i < n; ++i) {
                // The edge is a ramp one pixel wide: a distance of -0.5 or less gives 1, 0 gives
                // 0.5, and 0.5 or more gives 0.
                float coverage = Clamp01(0.5f - distance[i]);
                if (coverage <= 0) continue;
                Color src = paint(Vector2{(x0 + i) + 0.5f, y + 0.5f});
                float k = Clamp01(src.a * coverage);
                // Both blends divide by an alpha that is at least k, so k must be above zero.
                if (k > 0) blend(row[x0 + i], src, k);
            }
        }
    }
}

void Painter::Fill(const Distance& shape, const Paint& paint, std::optional<Engine::Rect> area) {
    Cover(shape, paint, area, [](Color& dst, Color src, float a) {
        // Straight alpha needs the division by outA. Laying alpha 0.5 over alpha 0.5 gives 0.75,
        // with the new colour weighing 2/3 and the old 1/3; on a clear pixel the new colour is
        // taken unchanged.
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
        // The light is divided by outA so that it keeps its strength once alpha is applied: k =
        // 0.2 on alpha 0.5 adds 0.4 of the colour, which shows as 0.2.
        float w = dst.a / outA;
        dst = {std::min(1.0f, dst.r * w + src.r * k / outA), std::min(1.0f, dst.g * w + src.g * k / outA),
               std::min(1.0f, dst.b * w + src.b * k / outA), outA};
    });
}

void Painter::Shade(const Paint& paint) {
    // A distance far below -0.5 gives full coverage everywhere, so the paint's own alpha alone
    // decides how much of the picture shows through.
    Fill(Make([](Vector2) { return -1e9f; }, std::nullopt), paint);
}

std::shared_ptr<Engine::Bitmap> Painter::ToBitmap() const {
    auto b = std::make_shared<Engine::Bitmap>(width_, height_);
    uint8_t* out = b->data();
    // Rows are stored from the bottom up but written from the top down, four bytes a pixel with no
    // gap between rows.
    for (int y = height_ - 1; y >= 0; --y)
        for (const Color& c : std::span(pixels_.data() + static_cast<size_t>(y) * width_, width_)) {
            out[0] = Engine::ChannelByte(c.r);
            out[1] = Engine::ChannelByte(c.g);
            out[2] = Engine::ChannelByte(c.b);
            out[3] = Engine::ChannelByte(c.a);
            out += 4;
        }
    return b;
}

Distance Circle(Vector2 c, float r) {
    return Make([=](Vector2 p) { return (p - c).Magnitude() - r; }, Box(c, {r, r}));
}

Distance Ellipse(Vector2 c, Vector2 radii) {
    float m = std::min(radii.x, radii.y);
    // The distance is the unit circle's scaled by the smaller radius: under half a pixel out to
    // 1 + 0.5 / m of each radius.
    std::optional<Rect> bounds;
    // For radii 13 and 10 the factor is 1.05. A radius of zero or less has no usable factor and
    // leaves the shape without a box.
    if (m > 0) bounds = Box(c, radii * (1 + 0.5f / m));
    return Make(
        [=](Vector2 p) {
            Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
            // Exact for a circle only. With radii 13 and 10, a point one pixel beyond the long end
            // measures 0.77, so the edge is slightly softer there.
            return (q.Magnitude() - 1) * std::min(radii.x, radii.y);
        },
        bounds);
}

Distance RoundedBox(Vector2 c, Vector2 half, float radius) {
    // A negative radius grows the box by as much.
    Vector2 reach{half.x + std::max(0.0f, -radius), half.y + std::max(0.0f, -radius)};
    return Make(
        [=](Vector2 p) {
            // Folds the four corners into one and measures from the centre of its rounding. The
            // radius lies within half, so rounding does not enlarge the box.
            Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
            Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            // Only one of the first two terms is ever non-zero: the first outside the inner box,
            // the second inside it. For half {15, 38} and radius 8, a point 15 to the right gives
            // 8 + 0 - 8 = 0, on the edge.
            return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
        },
        Box(c, reach));
}

Distance Capsule(Vector2 a, Vector2 b, float r) {
    Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return Make(
        [=](Vector2 p) {
            Vector2 pa = p - a, ba = b - a;
            // h is the nearest point's place on the segment, held between its ends, which makes
            // them round. When a equals b, h is 0 and the shape is a circle.
            float h = Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, ba.SqrMagnitude()));
            return (pa - ba * h).Magnitude() - r;
        },
        Box((lo + hi) / 2, (hi - lo) / 2 + Vector2{r, r}));
}

Distance Polygon(std::vector<Vector2> v) {
    // The box is worked out before v is moved into the lambda. With no points there is no box, and
    // the distance stays 1e9, so nothing is painted.
    std::optional<Rect> bounds;
    if (!v.empty()) {
        Vector2 lo = v[0], hi = v[0];
        for (Vector2 q : v) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        bounds = Box((lo + hi) / 2, (hi - lo) / 2);
    }
    return Make(
        [v = std::move(v)](Vector2 p) {
            float d = 1e9f;
            bool inside = false;
            // j trails i by one and starts at the last point, which closes the outline.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                Vector2 e = v[j] - v[i], w = p - v[i];
                float h = Clamp01(Vector2::Dot(w, e) / std::max(1e-6f, e.SqrMagnitude()));
                d = std::min(d, (w - e * h).Magnitude());
                // Each edge crossed to the right of the point flips inside, so the points may run
                // in either direction. The first test fails for level edges and so keeps the
                // division from being by zero.
                if (((v[i].y > p.y) != (v[j].y > p.y)) &&
                    p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        bounds);
}

Distance Ring(Vector2 c, float r, float width) {
    float reach = std::fabs(r) + std::fabs(width) / 2;
    return Make([=](Vector2 p) { return std::fabs((p - c).Magnitude() - r) - width / 2; }, Box(c, {reach, reach}));
}

Distance Arc(Vector2 c, float r, float width, float from, float to) {
    float span = Engine::Mathf::Repeat(to - from, 360.0f);
    Vector2 a = c + Vector2::FromAngle(from) * r, b = c + Vector2::FromAngle(to) * r;
    return Make(
        [=](Vector2 p) {
            // The angle is counted from the arc's start, so one comparison with span is enough
            // even where the arc passes 0 degrees. At either end both formulas agree, and the
            // round ends join without a seam.
            float ang = Engine::Mathf::Repeat(std::atan2(p.y - c.y, p.x - c.x) * Engine::kRad2Deg - from, 360.0f);
            if (ang <= span) return std::fabs((p - c).Magnitude() - r) - width / 2;
            // Round ends.
            return std::min((p - a).Magnitude(), (p - b).Magnitude()) - width / 2;
        },
        ArcBounds(c, r, width, from, span, a, b));
}

Distance Union(Distance a, Distance b) {
    std::optional<Rect> bounds;
    // If either shape has no box, the union may reach anywhere and has none either.
    if (a.bounds() && b.bounds()) bounds = Cover(*a.bounds(), *b.bounds());
    return Combine<UnionOp>(std::move(a), std::move(b), bounds);
}
Distance Subtract(Distance a, Distance b) {
    // Cutting never adds to a, so its box serves. It is read before a is moved away, and b goes
    // first because CutOp expects the cut shape there.
    std::optional<Rect> bounds = a.bounds();
    return Combine<CutOp>(std::move(b), std::move(a), bounds);
}
Distance Intersect(Distance a, Distance b) {
    // The result lies within both shapes, so one known box is enough.
    std::optional<Rect> bounds = a.bounds() ? a.bounds() : b.bounds();
    if (a.bounds() && b.bounds()) bounds = Overlap(*a.bounds(), *b.bounds());
    return Combine<IntersectOp>(std::move(a), std::move(b), bounds);
}

Distance Bounded(Distance shape, const Rect& box) {
    // Only the box changes, not the distance: Subtract, which ignores the box of the shape it cuts
    // away, still cuts outside it.
    if (shape.bounds_) shape.bounds_ = Overlap(*shape.bounds_, box);
    else shape.bounds_ = box;
    return shape;
}

Paint Solid(Color c) { return Paint::Constant(c); }

Paint Paint::Linear(Vector2 from, Color a, Vector2 to, Color b) {
    Vector2 d = to - from;
    Paint p;
    // The floor on the squared length keeps equal end points from dividing by zero; the paint is
    // then colour a throughout.
    p.linear_ = Gradient{from, d, std::max(1e-6f, d.SqrMagnitude()), a, b};
    return p;
}

Paint LinearGradient(Vector2 from, Color a, Vector2 to, Color b) { return Paint::Linear(from, a, to, b); }

Paint RadialGradient(Vector2 c, float r, Color inner, Color outer) {
    return [=](Vector2 p) { return Color::Lerp(inner, outer, Clamp01((p - c).Magnitude() / r)); };
}

Paint GlowPaint(Vector2 c, float r, Color color, float power) {
    return [=](Vector2 p) {
        // Multiplies the colour's own alpha: at half the radius with power 2 a quarter of it is
        // left.
        float t = Clamp01(1 - (p - c).Magnitude() / r);
        return color.WithAlpha(color.a * std::pow(t, power));
    };
}

float Fbm(float x, float y, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Engine::PerlinNoise(x, y) * amp;
        norm += amp;
        // Each octave has about twice the detail and half the weight; the offsets keep the octaves
        // from lining up at the origin.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the noise's range. At least
    // one octave is needed, or this is 0 / 0.
    return sum / norm;
}

}  // namespace Content::Art

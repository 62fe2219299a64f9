// The mission map's pictures: proximity rings, the sun's corona, the black hole's disc, the belts'
// particles, the rains' objects, the UFOs and their bullets, nebulae and star tiles. Small objects carry
// a bright core and a wide glow, so they read at phone size.
#include <cmath>
#include <vector>

#include "content/art/art_parts.h"
#include "engine/random.h"

namespace Content::Art {
namespace {

using Engine::Mathf::Clamp01;

// The picture is 256 pixels at 128 to a unit, so it spans 2 world units; whoever scales it to a
// real distance has to count with the rim's radius of 124 pixels, not with the picture's edge.
std::shared_ptr<Engine::Sprite> ProximityRing() {
    const int size = 256;
    Painter p(size, size);
    Vector2 c = p.center();
    // A faint field that thickens towards its edge, and a thin bright rim.
    p.Fill(Circle(c, 126), [c](Vector2 q) {
        // The cube keeps the middle almost clear: the alpha is 0.05 halfway out and 0.19 at the
        // edge.
        float t = Clamp01((q - c).Magnitude() / 126);
        return Hex("#7FD8FF").WithAlpha(0.03f + 0.16f * t * t * t);
    });
    p.Add(Ring(c, 124, 2.2f), Solid(Hex("#A8E9FF").WithAlpha(0.55f)));
    return ToSprite("ProximityRing", p, 128);
}

std::shared_ptr<Engine::Sprite> Corona() {
    const int size = 256;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 128), [c, inner = Hex("#FFF2B0"), outer = Hex("#FF7A1A")](Vector2 q) {
        Vector2 d = q - c;
        float r = d.Magnitude() / 128;
        // Fbm lies in [0, 1], so the rays only dim the light, by a quarter at most.
        float rays = 0.75f + 0.25f * Fbm(std::atan2(d.y, d.x) * 2.5f + 7, r * 2, 3);
        // Falls to zero at r = 1, so the glow ends without a visible border.
        float a = std::pow(Clamp01(1 - r), 1.8f) * rays;
        return Color::Lerp(inner, outer, Clamp01(r * 1.6f)).WithAlpha(a);
    });
    return ToSprite("Corona", p, 128);
}

std::shared_ptr<Engine::Sprite> AccretionDisc() {
    const int size = 256;
    Painter p(size, size);
    Vector2 c = p.center();
    // A swirl of hot gas around the hole, flattened a little, brightest at its inner edge.
    p.Add(Circle(c, 128), [c, inner = Hex("#FFF1C9"), outer = Hex("#B84DFF")](Vector2 q) {
        Vector2 d = q - c;
        // Stretching y before measuring squeezes the picture: r reaches 1 at 128 pixels sideways
        // but already at 102.4 pixels up or down.
        d.y *= 1.25f;
        float r = d.Magnitude() / 128;
        float ang = std::atan2(d.y, d.x);
        // Reading the noise along a circle closes the pattern where atan2 jumps from pi to -pi.
        // Adding r * 6 turns that circle further the farther out a pixel lies, which winds the gas
        // into a spiral.
        float swirl = Fbm(std::cos(ang + r * 6) * 1.6f + 3, std::sin(ang + r * 6) * 1.6f + 5, 4);
        // Full at r = 0.52 and zero at 0.18 and 0.86, which leaves the middle clear for the hole.
        float band = Clamp01(1 - std::fabs(r - 0.52f) / 0.34f);
        float a = band * band * (0.45f + 0.8f * swirl);
        // The clamp is needed, since 0.45 + 0.8 * swirl can reach 1.25.
        return Color::Lerp(inner, outer, Clamp01((r - 0.4f) * 2.2f)).WithAlpha(Clamp01(a));
    });
    return ToSprite("AccretionDisc", p, 128);
}

std::shared_ptr<Engine::Sprite> Sun() {
    const int size = 256;
    const float r = 126;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Fill(Circle(c, r), [c, r, deep = Hex("#FF8A1F"), bright = Hex("#FFF4B8")](Vector2 q) {
        Vector2 d = (q - c) / r;
        // The height of a unit sphere above this pixel: 1 in the middle, 0 at the rim. The max
        // guards the square root against pixels on the soft edge, which can lie slightly outside
        // the circle.
        float z = std::sqrt(std::max(0.0f, 1 - d.SqrMagnitude()));
        float granules = Fbm(d.x * 5 + 11, d.y * 5 + 3, 5);
        // The rim darkens as on a real ball. With neutral noise of 0.5 the mix is 0.95 in the
        // middle and 0.25 at the rim, and the granules move it by up to 0.3 either way.
        Color base = Color::Lerp(deep, bright, Clamp01(0.25f + z * 0.7f + (granules - 0.5f) * 0.6f));
        return base;
    });
    return ToSprite("Sun", p, 128);
}

std::shared_ptr<Engine::Sprite> Gargantua() {
    const int size = 256;
    const float r = 126;
    Painter p(size, size);
    Vector2 c = p.center();
    // The horizon: black, with a thin ring of bent light at its edge.
    p.Fill(Circle(c, r), [c, r](Vector2 q) {
        float t = (q - c).Magnitude() / r;
        // Nothing but black up to t = 0.82, about 103 pixels out. The power holds the light back
        // towards the edge: at t = 0.91 the rim is only about 0.18.
        float rim = std::pow(Clamp01((t - 0.82f) / 0.18f), 2.5f);
        return Color::Lerp(Hex("#020106"), Hex("#FFD9A0"), rim);
    });
    return ToSprite("Gargantua", p, 128);
}

// The seed chooses the outline, the grain and the craters together, so each of the three asteroids
// needs its own.
std::shared_ptr<Engine::Sprite> Rock(const char* name, float seed, const char* tint) {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    // Fbm lies in [0, 1]: the outline is at most 62 pixels out.
    Distance shape = Bounded(
        [c, seed](Vector2 q) {
            Vector2 d = q - c;
            float ang = std::atan2(d.y, d.x);
            // The radius stays between 38 and 62. Raising the 50 or the 12 means raising the 63
            // given to Around as well, or the outline would pass its bound. Cosine and sine make
            // the outline meet itself after a full turn.
            float r = 50 + 12 * (Fbm(std::cos(ang) * 1.4f + seed, std::sin(ang) * 1.4f + seed, 3) - 0.5f) * 2;
            return d.Magnitude() - r;
        },
        Around(c, 63));
    Color base = Hex(tint);
    p.Fill(shape, [c, seed, base](Vector2 q) {
        float n = Fbm(q.x / 20 + seed, q.y / 20, 4);
        // Brighter towards the upper left. The direction's length is about 0.85, so light runs
        // from roughly 0.08 to 0.92.
        float light = Clamp01(0.5f + Vector2::Dot((q - c).Normalized(), Vector2{-0.6f, 0.6f}) * 0.5f);
        return Shade(base, (0.5f + n * 0.8f) * (0.45f + light * 0.9f));
    });
    Engine::Random rand(static_cast<uint64_t>(seed * 100));
    for (int i = 0; i < 4; ++i) {
        Vector2 at = c + rand.InsideUnitCircle() * 30;
        float cr = rand.Range(5.0f, 11.0f);
        p.Fill(Circle(at, cr), Color(0.12f, 0.1f, 0.09f, 0.5f), Around(at, cr));
        // Taking away the same circle moved right and down leaves a thin crescent on the crater's
        // upper left.
        p.Fill(Subtract(Circle(at, cr), Circle(at + Vector2{2, -2}, cr)), Color(1, 0.95f, 0.85f, 0.3f), Around(at, cr));
    }
    // A light rim on the sunny side keeps dark rocks visible on dark space.
    p.Fill(Subtract(shape, [shape](Vector2 q) { return shape(q + Vector2{3, -3}); }), Color(1, 0.9f, 0.75f, 0.45f));
    return ToSprite(name, p, 128);
}

std::shared_ptr<Engine::Sprite> FuelDrop() {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FFB020").WithAlpha(0.7f), 1.8f));
    // At y = 58 the circle is 23.2 pixels to a side and the triangle's base 22.5, so the two meet
    // with hardly a step.
    auto drop = Union(Circle({64, 52}, 24), Polygon({{41.5f, 58}, {86.5f, 58}, {64, 104}}));
    p.Fill(drop, LinearGradient({44, 100}, Hex("#FFE08A"), {84, 30}, Hex("#E07800")));
    p.Fill(Circle({56, 58}, 7), Color(1, 1, 1, 0.75f));
    return ToSprite("FuelDrop", p, 128);
}

std::shared_ptr<Engine::Sprite> Syringe() {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#6BFF9E").WithAlpha(0.55f), 1.8f));
    // Barrel along the diagonal, plunger up-left, needle down-right.
    Vector2 a{40, 88}, b{84, 44};
    // Everything lies on the line from a to b. The green filling starts 35 percent along it and
    // has a radius of 9 inside the barrel's 13, so a pale wall remains around it.
    p.Fill(Capsule(a, b, 13), Hex("#E8FFF4").WithAlpha(0.95f));
    p.Fill(Capsule(a + (b - a) * 0.35f, b, 9), Hex("#35E07A"));
    // The thumb rest lies across the diagonal. The rod after it runs along the diagonal and ends
    // inside the barrel's round cap.
    p.Fill(Capsule({30, 98}, {22, 90}, 5), Hex("#BFD4CC"));
    p.Fill(Capsule({26, 102}, {38, 90}, 3), Hex("#BFD4CC"));
    p.Fill(Capsule(b, {104, 24}, 2), Hex("#F4FFFA"));
    return ToSprite("Syringe", p, 128);
}

std::shared_ptr<Engine::Sprite> Fireball() {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FF6A1A"), 1.5f));
    // At most 36 pixels out.
    Distance shape = Bounded(
        [c](Vector2 q) {
            Vector2 d = q - c;
            float ang = std::atan2(d.y, d.x);
            // The lump's radius varies between 24 and 36, read around a circle of noise so that
            // the outline closes.
            return d.Magnitude() - (30 + 6 * (Fbm(std::cos(ang) * 1.2f + 9, std::sin(ang) * 1.2f + 2, 3) - 0.5f) * 2);
        },
        Around(c, 37));
    p.Fill(shape, [dark = Hex("#5A2A14"), light = Hex("#B0541E")](Vector2 q) {
        float n = Fbm(q.x / 14, q.y / 14 + 4, 4);
        return Color::Lerp(dark, light, n);
    });
    // Molten cracks and a hot leading edge.
    p.Add(shape, [hot = Hex("#FFC04A")](Vector2 q) {
        float n = Fbm(q.x / 9 + 20, q.y / 9, 3);
        // Only noise within 1/14 of 0.5, about 0.43 to 0.57, gives any light. Such values form
        // narrow winding lines, which pass for cracks.
        float crack = Clamp01(1 - std::fabs(n - 0.5f) * 14);
        return hot.WithAlpha(crack * 0.9f);
    });
    return ToSprite("Fireball", p, 128);
}

std::shared_ptr<Engine::Sprite> CometHead() {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#8FE3FF"), 1.4f));
    // The bright spot is set up and to the left of the centre, as on the mine, so the head looks
    // round.
    p.Fill(Circle(c, 22), RadialGradient(c + Vector2{-6, 6}, 26, Hex("#FFFFFF"), Hex("#7CC8FF")));
    return ToSprite("CometHead", p, 128);
}

std::shared_ptr<Engine::Sprite> Lightning() {
    const int w = 128, h = 128;
    Painter p(w, h);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#7FB8FF").WithAlpha(0.8f), 1.6f));
    // The corners follow the outline in order; it is not convex, so swapping two of them would
    // make it cross itself.
    std::vector<Vector2> bolt{{70, 118}, {38, 62}, {60, 62}, {46, 10}, {92, 74}, {68, 74}, {88, 118}};
    p.Fill(Polygon(bolt), LinearGradient({64, 118}, Hex("#FFFFFF"), {64, 10}, Hex("#9AD2FF")));
    p.Add(Polygon(bolt), Solid(Hex("#D8EEFF").WithAlpha(0.4f)));
    return ToSprite("Lightning", p, 128);
}

std::shared_ptr<Engine::Sprite> Mine() {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FF3B3B").WithAlpha(0.6f), 2));
    for (int k = 0; k < 8; ++k) {
        // The offset of 22.5 degrees leaves no spike pointing straight up or sideways.
        Vector2 d = Vector2::FromAngle(22.5f + 45.0f * k);
        // Spikes start 20 pixels out, inside the body's radius of 32, and are painted first so
        // that the body covers their roots. With the red tips the mine reaches 52 pixels.
        p.Fill(Capsule(c + d * 20, c + d * 46, 5), Hex("#8A93A3"));
        p.Fill(Circle(c + d * 46, 6), Hex("#FF5A4A"), Around(c + d * 46, 6));
    }
    p.Fill(Circle(c, 32), RadialGradient(c + Vector2{-10, 10}, 40, Hex("#9AA3B3"), Hex("#2A2F3A")));
    p.Fill(Ring(c, 32, 3), Hex("#1A1E26"));
    p.Fill(Circle(c, 20), Hex("#1B1010").WithAlpha(0.8f));
    return ToSprite("Mine", p, 128);
}

std::shared_ptr<Engine::Sprite> KitHalo() {
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Color::White().WithAlpha(0.8f), 2.2f));
    p.Add(Ring(c, 58, 3), Solid(Color::White().WithAlpha(0.6f)));
    return ToSprite("KitHalo", p, 128);
}

// One base colour for each part. Saucer derives the lights and shadows from it with Shade, so a
// new kind of UFO needs only a new row in AddWorldSprites.
struct SaucerStyle {
    const char* name;
    const char* dome;
    const char* hull;
    const char* lights;
};

// Follows the form of Ufo() in ship_art.cpp almost number for number, with a slightly larger glow
// and lamp halos. A change of shape meant for both has to be made twice.
std::shared_ptr<Engine::Sprite> Saucer(const SaucerStyle& s) {
    Painter p(224, 128);
    Vector2 c{112, 56};
    Color dome = Hex(s.dome), hull = Hex(s.hull), lights = Hex(s.lights);
    p.Add(Ellipse(c, {110, 44}), GlowPaint(c, 110, dome.WithAlpha(0.45f), 2));
    p.Fill(Intersect(Ellipse({112, 70}, {44, 44}), [](Vector2 q) { return 62 - q.y; }),
           RadialGradient({98, 96}, 56, Shade(dome, 1.6f), Shade(dome, 0.5f).WithAlpha(0.9f)));
    p.Fill(Ellipse({100, 94}, {10, 6}), Color(1, 1, 1, 0.7f));
    p.Fill(Ellipse(c, {100, 22}), LinearGradient({0, 78}, Shade(hull, 1.4f), {0, 34}, Shade(hull, 0.45f)));
    p.Fill(Ellipse({112, 48}, {60, 9}), Shade(hull, 0.35f));
    for (int i = -3; i <= 3; ++i) {
        // The lamps drop 1.5 pixels for each step away from the middle, along the curve of the
        // hull.
        Vector2 l{112 + i * 26.0f, 54 - std::fabs(static_cast<float>(i)) * 1.5f};
        p.Add(Circle(l, 11), GlowPaint(l, 11, lights, 1.5f), Around(l, 11));
        p.Fill(Circle(l, 4), Shade(lights, 1.6f), Around(l, 4));
    }
    return ToSprite(s.name, p, 128);
}

// A hot round shot: bullets do not turn, their trails show where they fly.
std::shared_ptr<Engine::Sprite> Shot(const char* name, const char* color) {
    Painter p(64, 64);
    Vector2 c = p.center();
    Color tint = Hex(color);
    p.Add(Circle(c, 32), GlowPaint(c, 32, tint, 1.4f));
    p.Fill(Circle(c, 9), RadialGradient(c, 10, Hex("#FFFFFF"), Shade(tint, 1.3f)));
    return ToSprite(name, p, 64);
}

// A soft cloud to be tinted: white, its alpha from noise.
std::shared_ptr<Engine::Sprite> Nebula(int index) {
    const int size = 384;
    Painter p(size, size);
    // Each index reads a distant part of the noise, so the clouds differ in shape.
    float ox = index * 17.3f, oy = index * 5.9f;
    Vector2 c = p.center();
    p.Shade([=](Vector2 q) {
        float x = q.x / 135 + ox, y = q.y / 135 + oy;
        // Past the edge, and where the first noise is low, the cloud is clear whatever the second says.
        float edge = Clamp01(1 - (q - c).Magnitude() / 192);
        // Returning early here and two lines further down also spares the costlier noise for
        // pixels that would be clear anyway.
        if (edge <= 0) return Color::Clear();
        float n = Fbm(x, y, 5);
        if ((n - 0.38f) * 2.6f <= 0) return Color::Clear();
        float m = Fbm(x * 2.2f + 30, y * 2.2f + 8, 3);
        // The square root keeps the cloud dense until near its border: halfway out, edge is 0.5
        // but the factor still 0.71.
        float a = Clamp01((n - 0.38f) * 2.6f) * (0.55f + 0.45f * m) * std::sqrt(edge);
        return Color::Lerp(Color(0.75f, 0.8f, 1), Color::White(), m).WithAlpha(a);
    });
    // The index counts from 0 and the names from 1. At 4 pixels to a unit the cloud is 96 units
    // across.
    return ToSprite(("Nebula_" + std::to_string(index + 1)).c_str(), p, 4);
}

// A tile of small stars on a clear ground.
std::shared_ptr<Engine::Sprite> Stars(const char* name, uint64_t seed, int count, float big) {
    const int size = 512;
    Painter p(size, size);
    Engine::Random r(seed);
    for (int i = 0; i < count; ++i) {
        Vector2 c{r.Range(0.0f, static_cast<float>(size)), r.Range(0.0f, static_cast<float>(size))};
        float s = r.Value();
        // With big = 1.8 the radii are 1.8, 1.08 and about 0.68 pixels.
        float radius = s > 0.96f ? big : s > 0.8f ? big * 0.6f : big * 0.38f;
        Color tint = Color::Lerp(Hex("#AFC8FF"), Hex("#FFF1D6"), r.Value()).WithAlpha(r.Range(0.5f, 1.0f));
        // Of the three radii only the full one exceeds 0.9 * big, so only the largest stars get a
        // halo.
        if (radius > big * 0.9f) p.Add(Circle(c, radius * 2.5f), GlowPaint(c, radius * 2.5f, tint.WithAlpha(0.35f), 2), Around(c, radius * 2.5f));
        p.Fill(Circle(c, radius), tint, Around(c, radius));
    }
    return ToSprite(name, p, 8);
}

// The power handed to GlowPaint is all that sets "Soft" and "Puff" apart.
std::shared_ptr<Engine::Sprite> SoftDisc(const char* name, float power) {
    Painter p(64, 64);
    Vector2 c = p.center();
    p.Add(Circle(c, 32), GlowPaint(c, 32, Color::White(), power));
    return ToSprite(name, p, 64);
}

}  // namespace

// The sun's and the black hole's bodies are not among these: AddBodyPictures adds them, so a set
// that needs both groups takes both calls.
void AddWorldSprites(Engine::SpriteSet& set) {
    set.Add(ProximityRing());
    set.Add(Corona());
    set.Add(AccretionDisc());
    set.Add(Rock("Asteroid_1", 3.1f, "#8C7A6B"));
    set.Add(Rock("Asteroid_2", 6.4f, "#7A7F8C"));
    set.Add(Rock("Asteroid_3", 9.7f, "#9A7458"));
    set.Add(FuelDrop());
    set.Add(Syringe());
    set.Add(Fireball());
    set.Add(CometHead());
    set.Add(Lightning());
    set.Add(Mine());
    set.Add(KitHalo());
    const SaucerStyle saucers[] = {{"Ufo_1", "#5CFF9E", "#B8C0CC", "#FFE66B"},
                                   {"Ufo_2", "#FF5C7A", "#C7B8A8", "#FFB36B"},
                                   {"Ufo_3", "#B07CFF", "#A8B4C7", "#7CF2FF"}};
    for (const SaucerStyle& s : saucers) set.Add(Saucer(s));
    set.Add(Shot("Bullet", "#4FE3FF"));
    set.Add(Shot("UfoBullet", "#FF4F7A"));
    // Yields "Nebula_1" to "Nebula_4".
    for (int i = 0; i < 4; ++i) set.Add(Nebula(i));
    set.Add(Stars("Stars_Near", 23, 90, 1.8f));
    set.Add(SoftDisc("Soft", 2));
    set.Add(SoftDisc("Puff", 1.2f));
}

// Only the two bodies; the corona and the disc drawn around them come from AddWorldSprites.
void AddBodyPictures(Engine::SpriteSet& set) {
    set.Add(Sun());
    set.Add(Gargantua());
}

}  // namespace Content::Art

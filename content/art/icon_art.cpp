// Pickups, kits, ultas and cups: 128-pixel icons with a soft glow.
#include <cmath>
#include <vector>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// Paints a set of icons in code and hands them to a sprite set. Each icon function makes its own
// Painter, lays shapes on it from back to front and turns the result into a named sprite; AddIcons
// collects them. Shapes are distance functions, negative inside, in pixel coordinates with y
// growing upwards. The functions share no state, so only the order of painting inside one of them
// matters. Most coordinates are written out for a 128-pixel canvas, so changing kSize alone would
// not scale the pictures.
constexpr int kSize = 128;

// A round badge: dark rim, coloured face, sheen on the upper half.
void Badge(Painter& p, Color color) {
    // Call this before painting the sign, since the face covers the middle of the canvas out to 50
    // pixels.
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, color.WithAlpha(0.55f), 2));
    p.Fill(Circle(c, 50), LinearGradient({0, 110}, Shade(color, 1.25f), {0, 14}, Shade(color, 0.55f)));
    p.Fill(Ring(c, 48, 4), Shade(color, 1.5f).WithAlpha(0.8f));
    // 70 - q.y is negative above y = 70, so the intersection keeps only the top of the disc. The
    // gradient reaches zero alpha at that same height, which hides the straight cut; move both
    // numbers together.
    p.Fill(Intersect(Circle(c, 44), [](Vector2 q) { return 70 - q.y; }),
           LinearGradient({0, 108}, Color(1, 1, 1, 0.35f), {0, 70}, Color(1, 1, 1, 0)));
}

std::shared_ptr<Engine::Sprite> Plasma() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#39D7FF"), 1.6f));
    p.Fill(Circle(c, 30), RadialGradient(c + Vector2{-8, 8}, 36, Hex("#F2FEFF"), Hex("#1BA8E8")));
    for (int k = 0; k < 4; ++k) {
        // The rays point along the diagonals, at 45, 135, 225 and 315 degrees. They start 10
        // pixels from the centre, inside the 30-pixel core, and end 18 pixels beyond its edge.
        Vector2 d = Vector2::FromAngle(45.0f + 90 * k);
        p.Add(Capsule(c + d * 10, c + d * 48, 3), Solid(Hex("#BFF6FF").WithAlpha(0.55f)));
    }
    p.Fill(Circle(c + Vector2{-10, 11}, 7), Color(1, 1, 1, 0.8f));
    return ToSprite("Plasma", p);
}

std::shared_ptr<Engine::Sprite> Gem() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FF4FD8").WithAlpha(0.6f), 2));
    // The next four polygons (the lower triangle and three upper facets) tile this outline
    // exactly, so a corner moved here must be moved in them too.
    std::vector<Vector2> outline{{30, 82}, {46, 100}, {82, 100}, {98, 82}, {64, 24}};
    p.Fill(Polygon(outline), LinearGradient({30, 100}, Hex("#FF9BEF"), {98, 24}, Hex("#A0107F")));
    p.Fill(Polygon({{30, 82}, {98, 82}, {64, 24}}), LinearGradient({40, 82}, Hex("#F25BD5"), {90, 30}, Hex("#7A0A60")));
    p.Fill(Polygon({{46, 100}, {64, 82}, {30, 82}}), Hex("#FFC4F5"));
    p.Fill(Polygon({{82, 100}, {98, 82}, {64, 82}}), Hex("#E050C4"));
    p.Fill(Polygon({{46, 100}, {82, 100}, {64, 82}}), Hex("#FFE1FA"));
    p.Fill(Polygon({{64, 82}, {50, 82}, {64, 30}}), Color(1, 1, 1, 0.25f));
    return ToSprite("Gem", p);
}

std::shared_ptr<Engine::Sprite> Fuel() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FFB020").WithAlpha(0.5f), 2));
    // The box's second pair is half its size: 64 ± 28 gives x from 36 to 92, the same span as the
    // gradient across it.
    p.Fill(RoundedBox({64, 58}, {28, 38}, 10), LinearGradient({36, 0}, Hex("#FFD45A"), {92, 0}, Hex("#C76A00")));
    p.Fill(RoundedBox({56, 102}, {12, 8}, 3), Hex("#7A4A12"));
    p.Fill(Capsule({70, 104}, {86, 96}, 4), Hex("#7A4A12"));
    p.Fill(Polygon({{64, 76}, {52, 52}, {62, 52}, {58, 34}, {76, 60}, {66, 60}}), Hex("#FFF6D8"));
    return ToSprite("Fuel", p);
}

std::shared_ptr<Engine::Sprite> Asteroid() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    // A lumpy outline from noise, then craters.
    // Fbm lies in [0, 1]: the outline is at most 56 pixels out.
    Distance shape = Bounded(
        [c](Vector2 q) {
            Vector2 d = q - c;
            float ang = std::atan2(d.y, d.x);
            // The noise is sampled on a circle rather than by the angle itself, so the outline
            // closes without a step where atan2 jumps from pi to -pi. Noise of 0 gives a radius of
            // 36, 0.5 gives 46 and 1 gives 56; raising either number needs a wider bound than the
            // 57 below.
            float r = 46 + 10 * (Fbm(std::cos(ang) * 1.3f + 3, std::sin(ang) * 1.3f + 3, 3) - 0.5f) * 2;
            return d.Magnitude() - r;
        },
        Around(c, 57));
    p.Fill(shape, [c](Vector2 q) {
        float n = Fbm(q.x / 22, q.y / 22, 4);
        // Light comes from the upper left: the term runs from about 0.17 on the lower right to
        // 0.93 on the upper left.
        float light = Engine::Mathf::Clamp01(0.55f + Vector2::Dot((q - c).Normalized(), Vector2{-0.6f, 0.6f}) * 0.45f);
        return Shade(Hex("#8C7A6B"), (0.55f + n * 0.7f) * (0.5f + light * 0.8f));
    });
    // The first entry names std::tuple because the element type can't be deduced from bare braces;
    // the others convert to it.
    for (auto [x, y, r] : {std::tuple{48.0f, 72.0f, 9.0f}, {78.0f, 54.0f, 12.0f}, {70.0f, 88.0f, 6.0f}, {46.0f, 44.0f, 6.0f}}) {
        p.Fill(Circle({x, y}, r), Color(0.18f, 0.14f, 0.12f, 0.55f), Around({x, y}, r));
        // Cutting out the same circle moved 2 pixels right and down leaves a thin bright crescent
        // on the upper left rim.
        p.Fill(Subtract(Circle({x, y}, r), Circle({x + 2, y - 2}, r)), Color(1, 0.95f, 0.85f, 0.25f), Around({x, y}, r));
    }
    return ToSprite("Asteroid", p);
}

std::shared_ptr<Engine::Sprite> Meteor() {
    Painter p(kSize, kSize);
    Vector2 head{80, 48};
    // The tail goes first so that the head covers its base. Its two base corners lie about 21.6
    // pixels from the head's centre, outside the 18-pixel core but within the 40-pixel glow. The
    // gradient is fully transparent at (24, 108), just short of the tip.
    p.Fill(Polygon({{head.x - 18, head.y + 12}, {20, 112}, {head.x + 12, head.y + 18}}),
           LinearGradient(head, Hex("#FFB347"), {24, 108}, Hex("#FF3D00").WithAlpha(0)));
    p.Add(Circle(head, 40), GlowPaint(head, 40, Hex("#FF7A1A"), 1.6f));
    p.Fill(Circle(head, 18), RadialGradient(head + Vector2{-5, 5}, 22, Hex("#FFF3C4"), Hex("#E04A00")));
    return ToSprite("Meteor", p);
}

std::shared_ptr<Engine::Sprite> MedKit() {
    Painter p(kSize, kSize);
    Badge(p, Hex("#E8344E"));
    Vector2 c = p.center();
    p.Fill(Union(RoundedBox(c, {12, 30}, 4), RoundedBox(c, {30, 12}, 4)), Hex("#FFFFFF"));
    return ToSprite("MedKit", p);
}

std::shared_ptr<Engine::Sprite> Shield() {
    Painter p(kSize, kSize);
    Badge(p, Hex("#2E7BFF"));
    p.Fill(Polygon({{64, 98}, {92, 86}, {88, 56}, {64, 30}, {40, 56}, {36, 86}}),
           LinearGradient({0, 98}, Hex("#E6F1FF"), {0, 30}, Hex("#8FC0FF")));
    p.Fill(Polygon({{64, 92}, {64, 38}, {44, 58}, {42, 82}}), Color(1, 1, 1, 0.35f));
    return ToSprite("Shield", p);
}

std::shared_ptr<Engine::Sprite> ShockWave() {
    Painter p(kSize, kSize);
    Badge(p, Hex("#FF7A1A"));
    Vector2 c = p.center();
    p.Fill(Circle(c, 10), Hex("#FFF3D6"));
    p.Fill(Ring(c, 22, 5), Hex("#FFE0B0"));
    p.Fill(Ring(c, 35, 4), Hex("#FFE0B0").WithAlpha(0.7f));
    return ToSprite("ShockWave", p);
}

std::shared_ptr<Engine::Sprite> Bullets() {
    Painter p(kSize, kSize);
    Badge(p, Hex("#8E5BFF"));
    for (float x : {44.0f, 64.0f, 84.0f}) {
        // Case and tip are one union, so a single gradient runs across both; it is set from x - 7
        // to x + 7 to shade each bullet alike.
        p.Fill(Union(RoundedBox({x, 54}, {7, 18}, 2), Ellipse({x, 74}, {7, 14})),
               LinearGradient({x - 7, 0}, Hex("#FFE9A8"), {x + 7, 0}, Hex("#C8902A")));
        p.Fill(RoundedBox({x, 36}, {8, 3}, 1), Hex("#8A5E16"));
    }
    return ToSprite("Bullets", p);
}

std::shared_ptr<Engine::Sprite> Forsage() {
    Painter p(kSize, kSize);
    Badge(p, Hex("#FFC21A"));
    // Chevrons pointing up, fading downwards: y = 86 gets alpha 1, 66 gets 0.8 and 46 gets 0.6.
    // The thresholds 80 and 60 must stay between these heights.
    for (float y : {46.0f, 66.0f, 86.0f})
        p.Fill(Polygon({{40, y - 6}, {64, y + 10}, {88, y - 6}, {88, y - 16}, {64, y}, {40, y - 16}}),
               Hex("#FFFDF0").WithAlpha(y > 80 ? 1.0f : y > 60 ? 0.8f : 0.6f));
    return ToSprite("Forsage", p);
}

std::shared_ptr<Engine::Sprite> SlowMotion() {
    Painter p(kSize, kSize);
    Badge(p, Hex("#1FC9B8"));
    Vector2 c = p.center();
    p.Fill(Ring(c, 30, 6), Hex("#EFFFFC"));
    p.Fill(Capsule(c, c + Vector2{0, 22}, 3.5f), Hex("#EFFFFC"));
    p.Fill(Capsule(c, c + Vector2{15, -8}, 3.5f), Hex("#EFFFFC"));
    p.Fill(Circle(c, 5), Hex("#EFFFFC"));
    return ToSprite("SlowMotion", p);
}

// A stopwatch, the sign of a run's time in the texts.
std::shared_ptr<Engine::Sprite> Time() {
    Painter p(kSize, kSize);
    // The centre sits 6 pixels below the canvas middle to make room for the button, whose lower
    // edge at y = 98 meets the top of the 40-pixel case.
    Vector2 c{64, 58};
    p.Add(Circle(c, 62), GlowPaint(c, 62, Hex("#7FE8FF").WithAlpha(0.35f), 2));
    p.Fill(RoundedBox({64, 104}, {10, 6}, 3), Hex("#CFE9F5"));
    p.Fill(Capsule({92, 92}, {98, 98}, 5), Hex("#CFE9F5"));
    p.Fill(Circle(c, 40), LinearGradient({0, 100}, Hex("#EAF8FF"), {0, 18}, Hex("#8FB8CC")));
    p.Fill(Circle(c, 31), Hex("#14213D"));
    p.Fill(Capsule(c, c + Vector2{0, 24}, 4), Hex("#7FE8FF"));
    p.Fill(Capsule(c, c + Vector2{16, -10}, 4), Hex("#FFFFFF"));
    p.Fill(Circle(c, 5), Hex("#FFFFFF"));
    return ToSprite("Time", p);
}

std::shared_ptr<Engine::Sprite> Cup(const char* name, Color metal) {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, metal.WithAlpha(0.45f), 2));
    // The bowl is a disc cut flat at y = 96; the box from 84 to 96 makes its sides straight above
    // the disc's widest point.
    auto body = Union(Intersect(Circle({64, 84}, 30), [](Vector2 q) { return q.y - 96; }),
                      Polygon({{34, 96}, {94, 96}, {94, 84}, {34, 84}}));
    auto handles = Union(Ring({34, 80}, 12, 6), Ring({94, 80}, 12, 6));
    auto stem = Union(RoundedBox({64, 44}, {6, 12}, 2), RoundedBox({64, 26}, {24, 7}, 3));
    Paint shine = LinearGradient({36, 0}, Shade(metal, 1.45f), {94, 0}, Shade(metal, 0.55f));
    // Handles are painted before the body, which then hides their inner parts.
    p.Fill(handles, Shade(metal, 0.8f));
    p.Fill(Union(body, stem), shine);
    p.Fill(RoundedBox({64, 34}, {14, 4}, 2), Shade(metal, 0.6f));
    p.Fill(Capsule({48, 88}, {50, 66}, 3), Color(1, 1, 1, 0.45f));
    return ToSprite(name, p);
}

}  // namespace

// The icon functions are local to this file, so a new icon reaches the set only if it is added
// here.
void AddIcons(Engine::SpriteSet& set) {
    set.Add(Plasma());
    set.Add(Gem());
    set.Add(Fuel());
    set.Add(Asteroid());
    set.Add(Meteor());
    set.Add(MedKit());
    set.Add(Shield());
    set.Add(ShockWave());
    set.Add(Bullets());
    set.Add(Forsage());
    set.Add(SlowMotion());
    set.Add(Time());
    set.Add(Cup("Cup_Gold", Hex("#F2B82E")));
    set.Add(Cup("Cup_Silver", Hex("#B9C3CF")));
    set.Add(Cup("Cup_Bronze", Hex("#C97C3D")));
}

}  // namespace Content::Art

// The rocket (nose up), the skins it flies in (nose up, "Skin_1" to "Skin_8"), the UFO and the flame.
#include <cmath>
#include <string>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// Painted back to front, since each Fill covers what lies under it: fins, hull, nose cap, band,
// window, nozzle. Coordinates are pixels with y growing upwards, so the nose tip stands at y = 184
// of 192.
std::shared_ptr<Engine::Sprite> Rocket() {
    Painter p(128, 192);
    float cx = 64;
    // Fins behind the body.
    Paint finPaint = LinearGradient({20, 0}, Hex("#FF5A6E"), {108, 0}, Hex("#9E1230"));
    // The fin roots sit 20 pixels from the middle while the hull reaches 22, so the hull painted
    // next hides the joint.
    p.Fill(Polygon({{cx - 20, 84}, {cx - 46, 40}, {cx - 44, 22}, {cx - 18, 44}}), finPaint);
    p.Fill(Polygon({{cx + 20, 84}, {cx + 46, 40}, {cx + 44, 22}, {cx + 18, 44}}), finPaint);
    // Body: a cylinder shaded across, with a pointed nose.
    auto body = Union(RoundedBox({cx, 88}, {22, 56}, 12), Polygon({{cx - 22, 128}, {cx, 184}, {cx + 22, 128}}));
    p.Fill(body, [cx](Vector2 q) {
        // t runs from -1 at the left edge to 1 at the right. The light peaks at t = -0.35, where
        // the shade factor is 0.45 + 0.7 = 1.15. Past t = 0.65 the parabola turns negative, and
        // the clamp holds the factor at 0.45.
        float t = (q.x - cx) / 22;
        float light = Engine::Mathf::Clamp01(1 - (t + 0.35f) * (t + 0.35f));
        return Shade(Hex("#E9EEF5"), 0.45f + light * 0.7f);
    });
    // Nose cap and band.
    p.Fill(Intersect(body, [](Vector2 q) { return 140 - q.y; }), LinearGradient({42, 0}, Hex("#FF6A7E"), {86, 0}, Hex("#A3122F")));
    // Negative for y between 45 and 55, which makes a band 10 pixels tall.
    p.Fill(Intersect(body, [](Vector2 q) { return std::fabs(q.y - 50) - 5; }), Hex("#C21E3E"));
    // Window.
    p.Fill(Circle({cx, 104}, 13), Hex("#2A3C5C"));
    p.Fill(Circle({cx, 104}, 10), RadialGradient({cx - 4, 108}, 14, Hex("#9FE6FF"), Hex("#1B6FB0")));
    p.Fill(Circle({cx - 4, 108}, 3.5f), Color(1, 1, 1, 0.85f));
    // Nozzle.
    p.Fill(Polygon({{cx - 14, 34}, {cx + 14, 34}, {cx + 18, 22}, {cx - 18, 22}}), Hex("#5B6472"));
    // At 128 pixels to a world unit the 192 pixel picture stands 1.5 units tall.
    return ToSprite("Rocket", p, 128, {0.5f, 0.5f});
}

// The dome is cut off flat at y = 62 and painted before the saucer, whose upper edge lies higher
// than that over the dome's whole width and so hides the cut.
std::shared_ptr<Engine::Sprite> Ufo() {
    Painter p(224, 128);
    Vector2 c{112, 56};
    p.Add(Ellipse(c, {110, 40}), GlowPaint(c, 110, Hex("#7CFF9E").WithAlpha(0.35f), 2));
    // Glass dome.
    p.Fill(Intersect(Ellipse({112, 70}, {44, 44}), [](Vector2 q) { return 62 - q.y; }),
           RadialGradient({98, 96}, 56, Hex("#D8FFF0"), Hex("#1E9E78").WithAlpha(0.85f)));
    p.Fill(Ellipse({100, 94}, {10, 6}), Color(1, 1, 1, 0.7f));
    // Saucer.
    p.Fill(Ellipse(c, {100, 22}), LinearGradient({0, 78}, Hex("#D7DDE6"), {0, 34}, Hex("#4A5262")));
    p.Fill(Ellipse({112, 48}, {60, 9}), Hex("#3A4150"));
    for (int i = -3; i <= 3; ++i) {
        // Seven lamps 26 pixels apart, from x = 34 to x = 190. The outermost sit 4.5 pixels lower
        // than the middle one, to follow the saucer's curve.
        Vector2 l{112 + i * 26.0f, 54 - std::fabs(static_cast<float>(i)) * 1.5f};
        p.Add(Circle(l, 10), GlowPaint(l, 10, Hex("#FFE66B"), 1.5f), Around(l, 10));
        p.Fill(Circle(l, 4), Hex("#FFF6C4"), Around(l, 4));
    }
    return ToSprite("Ufo", p, 128);
}

std::shared_ptr<Engine::Sprite> Flame() {
    Painter p(64, 128);
    // A teardrop hanging from the nozzle: white hot at the top, red and clear at the tip.
    auto drop = Union(Circle({32, 104}, 16), Polygon({{16.5f, 100}, {47.5f, 100}, {32, 6}}));
    p.Add(Ellipse({32, 84}, {30, 44}), GlowPaint({32, 100}, 60, Hex("#FF7A1A").WithAlpha(0.6f), 1.6f));
    // The alpha reaches zero at y = 8, just above the drop's point at y = 6, so the tip melts away
    // instead of ending in a hard corner. The white core below does the same at y = 52 over its
    // point at 50.
    p.Fill(drop, LinearGradient({32, 120}, Hex("#FFB347"), {32, 8}, Hex("#FF3D00").WithAlpha(0)));
    p.Fill(Union(Circle({32, 108}, 8), Polygon({{24.5f, 106}, {39.5f, 106}, {32, 50}})),
           LinearGradient({32, 118}, Hex("#FFFBEA"), {32, 52}, Hex("#FFD27A").WithAlpha(0)));
    return ToSprite("Flame", p, 128, {0.5f, 1.0f});
}

// A skin's hull: its colours, proportions, fins, windows, nozzles and pods, and how tall it is in the world.
struct ShipStyle {
    // Appended to "Skin_" to make the sprite's name.
    int number;
    const char* body;
    const char* trim;
    const char* window;
    const char* glow;    // the engine's light at the nozzles
    // From the middle line to the hull's side. Fins, pods, nozzles and windows are all placed or
    // sized from it, so widening a hull moves them too.
    float halfWidth;     // pixels
    // With kTail and noseLength this gives the height of the nose tip, which has to stay below
    // kShipH. The longest, skin 3, ends at 34 + 86 + 56 = 176 of 192.
    float bodyLength;    // pixels of the straight hull
    float noseLength;    // pixels
    // ShipFins paints what belongs behind the hull. ShipSkin adds the Ring and the middle fin of
    // Triple afterwards, in front of it.
    enum Fins { Swept, Stubby, Delta, Triple, Ring } fins;
    int windows;
    // One or two: ShipSkin knows a middle place, or a left and a right one, and a third would land
    // on the second.
    int nozzles;
    bool pods;
    // Covers the empty margins as well, so the ship itself looks shorter than this.
    float height;  // world units of the whole picture
};

// kTail is the y of the hull's lower end. The room beneath it holds the nozzles, the fin tips and
// the engine's light.
constexpr float kShipW = 128, kShipH = 192, kTail = 34;

// Has to run before the hull is painted, because the Delta wing crosses the whole ship and relies
// on the hull to cover its middle. Only Delta reads top.
void ShipFins(Painter& p, const ShipStyle& s, float top) {
    const float cx = kShipW / 2, w = s.halfWidth;
    Color trim = Hex(s.trim);
    // One gradient spans both sides, so the left fin comes out lighter than the right, in keeping
    // with the hull's light from the left.
    Paint finPaint = LinearGradient({cx - 60, 0}, Shade(trim, 1.25f), {cx + 60, 0}, Shade(trim, 0.5f));
    switch (s.fins) {
        case ShipStyle::Swept:
            // The factor side mirrors a single outline about cx. For skin 3, with w = 11, the
            // outer corners fall at x = 27 and x = 101.
            for (float side : {-1.0f, 1.0f})
                p.Fill(Polygon({{cx + side * w, kTail + 50}, {cx + side * (w + 26), kTail + 8}, {cx + side * (w + 24), kTail - 12},
                                {cx + side * w, kTail + 8}}),
                       finPaint);
            break;
        case ShipStyle::Stubby:
            for (float side : {-1.0f, 1.0f})
                p.Fill(Polygon({{cx + side * w, kTail + 40}, {cx + side * (w + 22), kTail + 20}, {cx + side * (w + 22), kTail - 10},
                                {cx + side * w, kTail - 4}}),
                       finPaint);
            break;
        case ShipStyle::Delta:
            // A single wing from tip to tip. Its half span is w + 46, so w may be at most 18
            // before the tips leave the 128 pixel picture; skin 8, with w = 14, reaches from x = 4
            // to x = 124.
            p.Fill(Polygon({{cx, top - s.noseLength * 0.2f}, {cx + w + 46, kTail - 6}, {cx + w + 30, kTail - 14},
                            {cx - w - 30, kTail - 14}, {cx - w - 46, kTail - 6}}),
                   finPaint);
            break;
        case ShipStyle::Triple:
            for (float side : {-1.0f, 1.0f})
                p.Fill(Polygon({{cx + side * w, kTail + 36}, {cx + side * (w + 18), kTail}, {cx + side * (w + 12), kTail - 12},
                                {cx + side * w, kTail}}),
                       finPaint);
            break;
        case ShipStyle::Ring: break;  // drawn over the hull
    }
}

// Turns one row of the table in AddShips into a sprite. The order of painting is the order of
// depth: light, fins, nozzles, pods, hull, trim, ring, windows. Moving a step changes what hides
// what.
std::shared_ptr<Engine::Sprite> ShipSkin(const ShipStyle& s) {
    Painter p(static_cast<int>(kShipW), static_cast<int>(kShipH));
    const float cx = kShipW / 2, w = s.halfWidth;
    const float top = kTail + s.bodyLength;  // where the nose begins
    Color body = Hex(s.body), trim = Hex(s.trim), glow = Hex(s.glow);
    // The engine's light under everything.
    p.Add(Ellipse({cx, kTail - 14}, {w + 14, 22}), GlowPaint({cx, kTail - 14}, w + 20, glow.WithAlpha(0.8f), 1.6f));
    ShipFins(p, s, top);
    // Nozzles.
    for (int i = 0; i < s.nozzles; ++i) {
        // A pair stands half a half-width to each side. Skin 2, with w = 24, gets nozzles at x =
        // 52 and x = 76, each 9.12 pixels to a side at its top. They begin 2 pixels inside the
        // hull, so no gap shows.
        float x = s.nozzles == 1 ? cx : cx + (i == 0 ? -w * 0.5f : w * 0.5f);
        float half = s.nozzles == 1 ? w * 0.6f : w * 0.38f;
        p.Fill(Polygon({{x - half, kTail + 2}, {x + half, kTail + 2}, {x + half + 4, kTail - 10}, {x - half - 4, kTail - 10}}),
               Hex("#5B6472"));
        p.Add(Ellipse({x, kTail - 11}, {half + 3, 4}), GlowPaint({x, kTail - 11}, half + 6, glow, 1.2f));
    }
    if (s.pods)
        for (float side : {-1.0f, 1.0f}) {
            // The pod's inner side stands 5 pixels clear of the hull (11 less the radius of 6).
            // The fins already painted behind it bridge that gap, as they do for skins 5 and 8.
            Vector2 a{cx + side * (w + 11), kTail + 14}, b{cx + side * (w + 11), kTail + s.bodyLength * 0.7f};
            p.Fill(Capsule(a, b, 6), LinearGradient({a.x - 6, 0}, Shade(trim, 1.3f), {a.x + 6, 0}, Shade(trim, 0.6f)));
            // The barrel starts inside the pod's round top and shows 8.5 pixels beyond it: 12 +
            // 2.5 - 6.
            p.Fill(Capsule(b, b + Vector2{0, 12}, 2.5f), Hex("#2B2B33"));
        }
    // Hull: a cylinder shaded across with its nose.
    Distance hull = Union(RoundedBox({cx, kTail + s.bodyLength / 2}, {w, s.bodyLength / 2}, w * 0.5f),
                          Polygon({{cx - w, top - 2}, {cx, top + s.noseLength}, {cx + w, top - 2}}));
    p.Fill(hull, [cx, w, body](Vector2 q) {
        // Dividing by w gives wide and slim hulls the same fall of light: brightest at t = -0.35
        // with a factor of 1.2, darkest on the right with 0.45.
        float t = (q.x - cx) / w;
        float light = Engine::Mathf::Clamp01(1 - (t + 0.35f) * (t + 0.35f));
        return Shade(body, 0.45f + light * 0.75f);
    });
    p.Fill(Intersect(hull, [top](Vector2 q) { return top + 4 - q.y; }),
           LinearGradient({cx - w, 0}, Shade(trim, 1.25f), {cx + w, 0}, Shade(trim, 0.7f)));
    p.Fill(Intersect(hull, [](Vector2 q) { return std::fabs(q.y - (kTail + 12)) - 4; }), trim);
    // The third fin, seen edge on: 6 pixels wide, from y = 26 to y = 70.
    if (s.fins == ShipStyle::Triple) p.Fill(RoundedBox({cx, kTail + 14}, {3, 22}, 2), Shade(trim, 0.6f));
    if (s.fins == ShipStyle::Ring) {
        Vector2 c{cx, kTail + s.bodyLength * 0.35f};
        // The smaller ellipse cuts a hole through which the hull stays visible. The band left is
        // 10 pixels thick at the sides and 5 above and below, so it reads as a ring seen at a
        // slant.
        p.Fill(Subtract(Ellipse(c, {w + 26, 11}), Ellipse(c, {w + 16, 6})), LinearGradient({c.x - w - 26, 0}, Shade(trim, 1.3f),
                                                                               {c.x + w + 26, 0}, Shade(trim, 0.55f)));
    }
    // Windows along the hull.
    for (int i = 0; i < s.windows; ++i) {
        float r = s.windows == 1 ? w * 0.55f : w * 0.38f;
        // Counted down from the nose. Each frame adds 2.5 pixels to the radius, so a step of 2r +
        // 5 makes neighbouring frames just touch. Skin 7 has r = 7.22 and centres at about y =
        // 90.8, 71.3 and 51.9.
        Vector2 c{cx, top - r - 6 - i * (2 * r + 5)};
        p.Fill(Circle(c, r + 2.5f), Hex("#2A3C5C"));
        p.Fill(Circle(c, r), RadialGradient(c + Vector2{-r * 0.3f, r * 0.3f}, r * 1.4f, Shade(Hex(s.window), 1.15f), Shade(Hex(s.window), 0.6f)));
        p.Fill(Circle(c + Vector2{-r * 0.35f, r * 0.35f}, r * 0.22f), Color(1, 1, 1, 0.6f));
    }
    std::string name = "Skin_" + std::to_string(s.number);
    // Pixels for each world unit: a height of 1.9 gives 192 / 1.9, about 101.
    return ToSprite(name.c_str(), p, kShipH / s.height, {0.5f, 0.5f});
}

}  // namespace

// Each picture is painted from scratch on its own Painter, so the order of the calls does not
// affect how they look.
void AddShips(Engine::SpriteSet& set) {
    set.Add(Rocket());
    set.Add(Ufo());
    set.Add(Flame());
    using F = ShipStyle;
    // Each skin its own silhouette: the heavy ones wide and tall, the fast ones slim.
    const ShipStyle skins[] = {
        {1, "#E9EEF5", "#E8344E", "#6FD3FF", "#FFB347", 16, 70, 40, F::Swept, 1, 1, false, 1.9f},
        {2, "#FFD45A", "#2B2B33", "#FF9A3D", "#FF7A1A", 24, 62, 26, F::Stubby, 2, 2, false, 2.2f},
        {3, "#7FD1FF", "#1D4E9E", "#E6FBFF", "#7FE9FF", 11, 86, 56, F::Swept, 1, 1, false, 2.0f},
        {4, "#9CF2B0", "#1F7A52", "#FFF6C4", "#B6FF8A", 20, 56, 30, F::Triple, 1, 1, false, 1.8f},
        {5, "#D9A3FF", "#5A2A8C", "#FFB3F0", "#FF9BEF", 16, 72, 36, F::Stubby, 1, 1, true, 2.0f},
        {6, "#3A4150", "#FF7A1A", "#FFD27A", "#FFD27A", 13, 74, 46, F::Delta, 1, 2, false, 2.0f},
        {7, "#FF8A5C", "#8C1F1F", "#FFE0B0", "#FFB347", 19, 70, 34, F::Ring, 3, 2, false, 2.3f},
        {8, "#C8C8C8", "#4A5262", "#9FE8FF", "#9FE8FF", 14, 80, 50, F::Delta, 2, 1, true, 2.1f},
    };
    for (const ShipStyle& s : skins) set.Add(ShipSkin(s));
}

}  // namespace Content::Art

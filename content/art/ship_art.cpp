// The rocket (nose up) and the UFO.
#include <cmath>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

std::shared_ptr<Engine::Sprite> Rocket() {
    Painter p(128, 192);
    float cx = 64;
    // Fins behind the body.
    Paint finPaint = LinearGradient({20, 0}, Hex("#FF5A6E"), {108, 0}, Hex("#9E1230"));
    p.Fill(Polygon({{cx - 20, 84}, {cx - 46, 40}, {cx - 44, 22}, {cx - 18, 44}}), finPaint);
    p.Fill(Polygon({{cx + 20, 84}, {cx + 46, 40}, {cx + 44, 22}, {cx + 18, 44}}), finPaint);
    // Body: a cylinder shaded across, with a pointed nose.
    auto body = Union(RoundedBox({cx, 88}, {22, 56}, 12), Polygon({{cx - 22, 128}, {cx, 184}, {cx + 22, 128}}));
    p.Fill(body, [cx](Vector2 q) {
        float t = (q.x - cx) / 22;
        float light = Engine::Mathf::Clamp01(1 - (t + 0.35f) * (t + 0.35f));
        return Shade(Hex("#E9EEF5"), 0.45f + light * 0.7f);
    });
    // Nose cap and band.
    p.Fill(Intersect(body, [](Vector2 q) { return 140 - q.y; }), LinearGradient({42, 0}, Hex("#FF6A7E"), {86, 0}, Hex("#A3122F")));
    p.Fill(Intersect(body, [](Vector2 q) { return std::fabs(q.y - 50) - 5; }), Hex("#C21E3E"));
    // Window.
    p.Fill(Circle({cx, 104}, 13), Hex("#2A3C5C"));
    p.Fill(Circle({cx, 104}, 10), RadialGradient({cx - 4, 108}, 14, Hex("#9FE6FF"), Hex("#1B6FB0")));
    p.Fill(Circle({cx - 4, 108}, 3.5f), Color(1, 1, 1, 0.85f));
    // Nozzle.
    p.Fill(Polygon({{cx - 14, 34}, {cx + 14, 34}, {cx + 18, 22}, {cx - 18, 22}}), Hex("#5B6472"));
    return ToSprite("Rocket", p, 128, {0.5f, 0.5f});
}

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
    p.Fill(drop, LinearGradient({32, 120}, Hex("#FFB347"), {32, 8}, Hex("#FF3D00").WithAlpha(0)));
    p.Fill(Union(Circle({32, 108}, 8), Polygon({{24.5f, 106}, {39.5f, 106}, {32, 50}})),
           LinearGradient({32, 118}, Hex("#FFFBEA"), {32, 52}, Hex("#FFD27A").WithAlpha(0)));
    return ToSprite("Flame", p, 128, {0.5f, 1.0f});
}

}  // namespace

void AddShips(Engine::SpriteSet& set) {
    set.Add(Rocket());
    set.Add(Ufo());
    set.Add(Flame());
}

}  // namespace Content::Art

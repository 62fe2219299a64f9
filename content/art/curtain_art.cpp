// The curtain's pictures: social badges, the tip marker and the slanted bars.
#include <cmath>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// A round badge: a gradient disc with a thin rim, the glyph drawn on top by the caller.
Painter Badge(const char* top, const char* bottom) {
    Painter p(128, 128);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex(top).WithAlpha(0.5f), 2.5f));
    p.Fill(Circle(c, 52), LinearGradient({0, 116}, Hex(top), {0, 12}, Hex(bottom)));
    p.Fill(Ring(c, 51, 3), Color(1, 1, 1, 0.35f));
    return p;
}

// Five-pointed star around c.
Distance StarShape(Vector2 c, float outer, float inner) {
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? inner : outer;
        points.push_back(c + Vector2::FromAngle(90 + 36.0f * i) * r);
    }
    return Polygon(points);
}

}  // namespace

void AddCurtainSprites(Engine::SpriteSet& set) {
    {
        Painter p = Badge("#5A8CFF", "#2A3FB0");
        // A speech bubble.
        p.Fill(Union(RoundedBox({64, 70}, {28, 20}, 10), Polygon({{44, 56}, {58, 52}, {40, 38}})), Color::White());
        set.Add(ToSprite("Community", p, 100));
    }
    {
        Painter p = Badge("#FF5A7A", "#B0203F");
        p.Fill(RoundedBox({64, 64}, {30, 21}, 8), Color::White());
        p.Fill(Polygon({{56, 76}, {56, 52}, {76, 64}}), Hex("#C8284A"));
        set.Add(ToSprite("Video", p, 100));
    }
    {
        Painter p = Badge("#FFC44D", "#C07A10");
        p.Fill(StarShape({64, 62}, 30, 13), Color::White());
        set.Add(ToSprite("Rate", p, 100));
    }
    {
        // A bar of the sweep: deep blue with a bright leading edge.
        Painter p(64, 256);
        p.Shade(LinearGradient({0, 0}, Hex("#101A4A"), {64, 0}, Hex("#1D2C72")));
        p.Fill([](Vector2 q) { return 58 - q.x; }, Hex("#4FD8FF").WithAlpha(0.8f));
        set.Add(ToSprite("Bar", p, 100));
    }
}

void AddExclamation(Engine::SpriteSet& set) {
    // Clear room on the right keeps the text that follows off the badge.
    Painter p(84, 64);
    Vector2 c{32, 32};
    p.Fill(Circle(c, 30), LinearGradient({0, 62}, Hex("#FFD45A"), {0, 2}, Hex("#F08A12")));
    p.Fill(Capsule({32, 44}, {32, 26}, 5), Hex("#3A1E00"));
    p.Fill(Circle({32, 15}, 5), Hex("#3A1E00"));
    set.Add(ToSprite("Exclamation", p, 64));
}

}  // namespace Content::Art

// The in-game screen's signs: the edge arrow's head, the control buttons' signs (thrust, turns, pause,
// map, the rocket's fittings), the stick's base and thumb, the tutorial hand and the rich text's bullet.
#include "content/art/art_parts.h"

namespace Content::Art {

void AddHudSprites(Engine::SpriteSet& set) {
    const Color white = Color::White();
    {
        // The edge arrow's head: a glowing triangle pointing along +x.
        Painter p(96, 96);
        Vector2 c = p.center();
        p.Add(Circle(c, 46), GlowPaint(c, 46, white.WithAlpha(0.55f), 2.5f));
        p.Fill(Polygon({{20, 22}, {84, 48}, {20, 74}, {34, 48}}), white);
        set.Add(ToSprite("Arrow", p, 96));
    }
    {
        // Thrust: a flame pointing up.
        Painter p(128, 128);
        p.Fill(Polygon({{64, 118}, {100, 44}, {64, 14}, {28, 44}}), LinearGradient({0, 118}, Hex("#FFF2B0"), {0, 14}, Hex("#FF6A2A")));
        p.Fill(Polygon({{64, 88}, {82, 46}, {64, 30}, {46, 46}}), Hex("#FFFFFF").WithAlpha(0.8f));
        set.Add(ToSprite("Thrust", p, 128));
    }
    {
        // A turn: a chevron pointing left (the right one is the same picture mirrored by the button).
        Painter p(128, 128);
        p.Fill(Polygon({{26, 64}, {78, 112}, {100, 92}, {70, 64}, {100, 36}, {78, 16}}), white);
        set.Add(ToSprite("TurnLeft", p, 128));
    }
    {
        Painter p(128, 128);
        p.Fill(Polygon({{102, 64}, {50, 112}, {28, 92}, {58, 64}, {28, 36}, {50, 16}}), white);
        set.Add(ToSprite("TurnRight", p, 128));
    }
    {
        Painter p(128, 128);
        p.Fill(RoundedBox({44, 64}, {13, 42}, 6), white);
        p.Fill(RoundedBox({84, 64}, {13, 42}, 6), white);
        set.Add(ToSprite("Pause", p, 128));
    }
    {
        // The map: a folded sheet with a marked route.
        Painter p(128, 128);
        p.Fill(Polygon({{14, 30}, {48, 18}, {80, 30}, {114, 18}, {114, 98}, {80, 110}, {48, 98}, {14, 110}}), white);
        p.Fill(Polygon({{48, 18}, {52, 18}, {52, 98}, {48, 98}}), Hex("#5060A0"));
        p.Fill(Polygon({{78, 30}, {82, 30}, {82, 110}, {78, 110}}), Hex("#5060A0"));
        p.Fill(Circle({96, 78}, 9), Hex("#FF5A6E"));
        set.Add(ToSprite("Map", p, 128));
    }
    {
        // The stick's base: a soft ring; its thumb: a disc with a rim.
        Painter p(256, 256);
        Vector2 c = p.center();
        p.Fill(Circle(c, 126), white.WithAlpha(0.12f));
        p.Fill(Ring(c, 120, 6), white.WithAlpha(0.7f));
        set.Add(ToSprite("StickBase", p, 256));
    }
    {
        Painter p(128, 128);
        Vector2 c = p.center();
        p.Fill(Circle(c, 60), RadialGradient(c, 60, white.WithAlpha(0.95f), Hex("#8FB4FF").WithAlpha(0.85f)));
        p.Fill(Ring(c, 56, 5), white);
        set.Add(ToSprite("StickThumb", p, 128));
    }
    {
        // The tutorial hand: a pointing finger.
        Painter p(128, 160);
        p.Fill(Union(Capsule({64, 130}, {64, 70}, 14), RoundedBox({70, 50}, {34, 34}, 18)), Hex("#FFE2C4"));
        p.Fill(Subtract(Union(Capsule({64, 130}, {64, 70}, 16), RoundedBox({70, 50}, {36, 36}, 20)),
                        Union(Capsule({64, 130}, {64, 70}, 14), RoundedBox({70, 50}, {34, 34}, 18))),
               Hex("#7A4A2A"));
        set.Add(ToSprite("Hand", p, 128));
    }
    {
        // The bullet of the rich texts.
        Painter p(64, 64);
        p.Fill(Capsule({32, 14}, {32, 44}, 10), LinearGradient({0, 54}, Hex("#FFF2B0"), {0, 4}, Hex("#FFB02A")));
        set.Add(ToSprite("Bullet", p, 64));
    }
}

}  // namespace Content::Art

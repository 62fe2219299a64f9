// Discs, glows, rings, the loading spinner, the play button and small decorations.
#include <cmath>

#include "content/art/art_parts.h"

namespace Content::Art {

// Each block has its own scope and its own Painter. The plain shapes are white, which leaves their
// colour to a tint.
void AddUiSprites(Engine::SpriteSet& set) {
    {
        Painter p(8, 8);
        p.Shade(Solid(Color::White()));
        set.Add(ToSprite("White", p, 8));
    }
    {
        Painter p(128, 128);
        p.Fill(Circle(p.center(), 62), Color::White());
        set.Add(ToSprite("Disc", p, 128));
    }
    {
        Painter p(128, 128);
        p.Add(Circle(p.center(), 64), GlowPaint(p.center(), 64, Color::White(), 2.2f));
        set.Add(ToSprite("Glow", p, 128));
    }
    {
        Painter p(128, 128);
        p.Fill(Ring(p.center(), 56, 6), Color::White());
        set.Add(ToSprite("Ring", p, 128));
    }
    {
        // The spinner: an arc whose tail fades, a bright head.
        Painter p(128, 128);
        Vector2 c = p.center();
        p.Fill(Arc(c, 50, 11, 0, 300), [c](Vector2 q) {
            // atan2 gives -180 to 180 degrees, while the arc is measured from 0 to 300. Repeat
            // turns -90 into 270, where t = 0.9 and the alpha is 0.915.
            float ang = Engine::Mathf::Repeat(std::atan2(q.y - c.y, q.x - c.x) * Engine::kRad2Deg, 360.0f);
            float t = Engine::Mathf::Clamp01(ang / 300.0f);
            return Color::Lerp(Hex("#36E0FF"), Hex("#B86BFF"), 1 - t).WithAlpha(0.15f + 0.85f * t);
        });
        // Sits at 300 degrees, the arc's opaque end.
        p.Add(Circle(c + Vector2::FromAngle(300) * 50, 14), GlowPaint(c + Vector2::FromAngle(300) * 50, 14, Hex("#9FF3FF"), 1.5f));
        set.Add(ToSprite("Spinner", p, 128));
    }
    {
        // The play button: a glowing pill with a triangle.
        Painter p(440, 150);
        Vector2 c = p.center();
        // The glow follows the pill's outline and is gone before the picture's edge.
        Distance pill = RoundedBox(c, {200, 58}, 58);
        // Inside the pill the distance is negative and t stays 1. Outside, t falls to zero over 16
        // pixels, and since 58 + 16 = 74 the glow ends one pixel short of the picture's half
        // height of 75. Eight pixels out the alpha is 0.125.
        p.Add(RoundedBox(c, {219, 74}, 74), [pill](Vector2 q) {
            float t = Engine::Mathf::Clamp01(1 - pill(q) / 16);
            return Hex("#2EE6A8").WithAlpha(0.5f * t * t);
        });
        p.Fill(RoundedBox(c, {200, 58}, 58), LinearGradient({0, 130}, Hex("#4CF5B8"), {0, 20}, Hex("#0E9E7A")));
        // A gloss on the upper half only, inset by 8 pixels.
        p.Fill(Intersect(RoundedBox(c, {192, 50}, 50), [](Vector2 q) { return 78 - q.y; }),
               LinearGradient({0, 130}, Color(1, 1, 1, 0.45f), {0, 78}, Color(1, 1, 1, 0.05f)));
        p.Fill(Subtract(RoundedBox(c, {200, 58}, 58), RoundedBox(c, {196, 54}, 54)), Color(1, 1, 1, 0.35f));
        set.Add(ToSprite("PlayButton", p, 100));
    }
    {
        Painter p(64, 64);
        Vector2 c = p.center();
        p.Add(Circle(c, 32), GlowPaint(c, 32, Hex("#FFF4D8"), 3));
        // Eight corners in turn 28 and about 5.7 pixels from the centre make four slim points.
        p.Fill(Polygon({{32, 60}, {36, 36}, {60, 32}, {36, 28}, {32, 4}, {28, 28}, {4, 32}, {28, 36}}), Hex("#FFFBEF"));
        set.Add(ToSprite("Star", p, 64));
    }
}

}  // namespace Content::Art

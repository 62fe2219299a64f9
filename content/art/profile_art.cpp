// The signs of the profile and settings screens: white glyphs tinted where they are used (switches,
// round buttons), the coloured signs the profile's texts embed ("Edit", "Views"; "Time" is an icon) and
// the rank badges.
#include <cmath>
#include <string>
#include <vector>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// The glyph shapes below are laid out by hand for this size, around the centre {48, 48}.
constexpr int kGlyph = 96;
const Color kWhite = Color::White();

// A diagonal bar through the glyph, with a gap cut around it so it reads over the shape.
Distance Slashed(Distance shape) {
    // The cut has radius 9 and the bar 4.5, leaving a gap of 4.5 on both sides. The bar is joined
    // after the cut, which would otherwise remove it.
    Distance cut = Capsule({16, 16}, {80, 80}, 9);
    return Union(Subtract(shape, cut), Capsule({18, 18}, {78, 78}, 4.5f));
}

Distance Note() {
    return Union(Union(Ellipse({36, 26}, {13, 10}), Capsule({47, 28}, {47, 78}, 3.5f)),
                 Polygon({{45, 80}, {72, 68}, {72, 56}, {49, 66}}));
}

Distance Speaker() { return Polygon({{16, 38}, {30, 38}, {50, 20}, {50, 76}, {30, 58}, {16, 58}}); }

// Both arcs share a centre, and the inner one starts at x 61.5, clear of the speaker's edge at 50.
Distance Waves() { return Union(Arc({46, 48}, 18, 5, -45, 45), Arc({46, 48}, 32, 5, -45, 45)); }

Distance Sun() {
    Distance rays = Circle({48, 48}, 16);
    for (int k = 0; k < 8; ++k) {
        Vector2 d = Vector2::FromAngle(45.0f * k);
        // With their round ends the rays begin at 20, leaving a gap of 4 around the disc of 16.
        rays = Union(rays, Capsule(Vector2{48, 48} + d * 24, Vector2{48, 48} + d * 36, 4));
    }
    return rays;
}

// The screen sits 2 higher than the case, so the frame is 10 thick at the bottom and 6 at the top.
Distance Phone() { return Subtract(RoundedBox({48, 48}, {15, 26}, 5), RoundedBox({48, 50}, {10, 18}, 2)); }

Distance Shakes() {
    return Union(Union(Capsule({22, 36}, {22, 60}, 3), Capsule({12, 40}, {12, 56}, 3)),
                 Union(Capsule({74, 36}, {74, 60}, 3), Capsule({84, 40}, {84, 56}, 3)));
}

// The knob is 8 off the centre both ways, so that the stick looks pushed.
Distance Joystick() { return Union(Ring({48, 48}, 34, 5), Circle({56, 56}, 14)); }

Distance TurnArrows() {
    Distance left = Polygon({{10, 48}, {34, 70}, {34, 56}, {44, 56}, {44, 40}, {34, 40}, {34, 26}});
    // The left arrow mirrored about x 48: each x becomes 96 - x.
    Distance right = Polygon({{86, 48}, {62, 26}, {62, 40}, {52, 40}, {52, 56}, {62, 56}, {62, 70}});
    return Union(left, right);
}

// The turn buttons' side: a thumb's disc and an arrow pointing to that side.
Distance Side() {
    return Union(Polygon({{88, 48}, {62, 72}, {62, 56}, {30, 56}, {30, 40}, {62, 40}, {62, 24}}), Circle({20, 48}, 10));
}

Distance Cog() {
    Distance teeth = Circle({48, 48}, 26);
    for (int k = 0; k < 8; ++k) {
        Vector2 d = Vector2::FromAngle(45.0f * k);
        // Unlike the sun's rays, the teeth start on the disc's edge at 26 and so merge with it.
        teeth = Union(teeth, Capsule(Vector2{48, 48} + d * 26, Vector2{48, 48} + d * 36, 7));
    }
    return Subtract(teeth, Circle({48, 48}, 11));
}

Distance House() {
    // The walls overlap the roof's band, and the door is cut from the walls alone, down to their
    // lower edge at y 14.
    return Union(Polygon({{48, 84}, {86, 50}, {76, 50}, {48, 74}, {20, 50}, {10, 50}}),
                 Subtract(RoundedBox({48, 36}, {24, 22}, 3), RoundedBox({48, 26}, {7, 12}, 2)));
}

Distance Play() { return Polygon({{30, 16}, {82, 48}, {30, 80}}); }

Distance Bars() { return Union(RoundedBox({34, 48}, {9, 30}, 3), RoundedBox({62, 48}, {9, 30}, 3)); }

Distance Bin() {
    // Cutting a smaller outline from the larger leaves only the bin's walls; the lines and lid are
    // joined afterwards so that the cut spares them.
    Distance body = Subtract(Polygon({{24, 70}, {72, 70}, {66, 12}, {30, 12}}), Polygon({{30, 64}, {66, 64}, {61, 18}, {35, 18}}));
    Distance lines = Union(Capsule({42, 24}, {41, 56}, 2.5f), Capsule({54, 24}, {55, 56}, 2.5f));
    return Union(Union(body, lines), Union(RoundedBox({48, 78}, {30, 4}, 2), RoundedBox({48, 86}, {9, 4}, 2)));
}

Distance Pin() {
    Distance drop = Union(Circle({48, 60}, 24), Polygon({{28, 48}, {68, 48}, {48, 10}}));
    return Subtract(drop, Circle({48, 60}, 10));
}

// Both strokes share the point {40, 28}, where their round ends form the corner.
Distance Tick() { return Union(Capsule({20, 50}, {40, 28}, 7), Capsule({40, 28}, {78, 70}, 7)); }

Distance GoogleG() {
    // The arc spans 320 degrees and leaves the gap between 0 and 40, at the upper right. The bar
    // runs in from x 80 to the centre and meets the arc's end at 0 degrees.
    return Union(Arc({48, 48}, 30, 11, 40, 360), RoundedBox({64, 48}, {16, 5.5f}, 1));
}

std::shared_ptr<Engine::Sprite> Glyph(const char* name, const Distance& shape) {
    Painter p(kGlyph, kGlyph);
    p.Fill(shape, kWhite);
    return ToSprite(name, p, 96);
}

// The signs the profile's texts embed, coloured like the game's icons.
std::shared_ptr<Engine::Sprite> Edit() {
    Painter p(128, 128);
    Vector2 a{34, 34}, b{92, 92};
    p.Fill(Capsule(a + Vector2{6, 6}, b, 13), LinearGradient({30, 30}, Hex("#FFD45A"), {96, 96}, Hex("#FF9D2E")));
    // Painted over the upper end of the same stroke with the same radius, so it recolours the end
    // without changing the outline; the tip's two polygons follow in the same way.
    p.Fill(Capsule({84, 84}, b, 13), Hex("#FF6B7E"));
    p.Fill(Polygon({{22, 22}, {44, 30}, {30, 44}}), Hex("#FFE9C2"));
    p.Fill(Polygon({{22, 22}, {29, 25}, {25, 29}}), Hex("#3D3D4C"));
    return ToSprite("Edit", p);
}

std::shared_ptr<Engine::Sprite> Views() {
    Painter p(128, 128);
    Vector2 c = p.center();
    p.Add(Circle(c, 62), GlowPaint(c, 62, Hex("#7FE8FF").WithAlpha(0.3f), 2));
    // The circles' centres lie 44 below and above the middle, so they overlap in a lens from y 46
    // to 82.
    Distance eye = Intersect(Circle({64, 20}, 62), Circle({64, 108}, 62));
    p.Fill(eye, Hex("#EAF8FF"));
    p.Fill(Circle(c, 20), RadialGradient(c + Vector2{-5, 5}, 24, Hex("#7FE8FF"), Hex("#1B6FB8")));
    p.Fill(Circle(c, 8), Hex("#0B1730"));
    p.Fill(Circle(c + Vector2{-7, 7}, 4), Color(1, 1, 1, 0.85f));
    return ToSprite("Views", p);
}

// A rank: a shield in the rank's colour with one chevron per rank, the fifth and later a star.
std::shared_ptr<Engine::Sprite> Rank(int rank, Color color) {
    Painter p(128, 128);
    Vector2 c = p.center();
    Distance shield = Union(RoundedBox({64, 78}, {40, 34}, 12), Polygon({{24, 66}, {104, 66}, {64, 12}}));
    p.Add(Circle(c, 64), GlowPaint(c, 64, color.WithAlpha(0.45f), 2));
    p.Fill(shield, LinearGradient({0, 112}, Shade(color, 1.3f), {0, 12}, Shade(color, 0.55f)));
    // Keeps the shield above y 84 for a gloss that fades from 0.3 at the top to nothing at that
    // line, so no edge shows.
    p.Fill(Intersect(shield, [](Vector2 q) { return 84 - q.y; }),
           LinearGradient({0, 112}, Color(1, 1, 1, 0.3f), {0, 84}, Color(1, 1, 1, 0)));
    int chevrons = std::min(rank, 4);
    for (int k = 0; k < chevrons; ++k) {
        // The chevrons start at y 88, 73, 58 and 43, each dipping 12 in the middle.
        float y = 88 - k * 15.0f;
        p.Fill(Union(Capsule({40, y}, {64, y - 12}, 4.5f), Capsule({64, y - 12}, {88, y}, 4.5f)), kWhite);
    }
    if (rank > 4) {
        std::vector<Vector2> star;
        // Ten points 36 degrees apart, at radius 20 and 9 in turn; starting at 90 degrees puts a
        // long point at the top.
        for (int k = 0; k < 10; ++k)
            star.push_back(Vector2{64, 46} + Vector2::FromAngle(90 + 36.0f * k) * (k % 2 ? 9.0f : 20.0f));
        // Painted after the chevrons because it lies over the lower ones.
        p.Fill(Polygon(star), Hex("#FFE27A"));
    }
    return ToSprite(("Rank_" + std::to_string(rank)).c_str(), p);
}

}  // namespace

void AddProfileSprites(Engine::SpriteSet& set) {
    set.Add(Glyph("Music", Note()));
    set.Add(Glyph("MusicOff", Slashed(Note())));
    set.Add(Glyph("Sound", Union(Speaker(), Waves())));
    // Some "off" signs are shapes of their own instead of slashed ones: here a cross takes the
    // waves' place, and below BloomOff is a bare ring and StickOff the turn arrows.
    set.Add(Glyph("SoundOff", Union(Speaker(), Union(Capsule({62, 36}, {82, 60}, 4), Capsule({62, 60}, {82, 36}, 4)))));
    set.Add(Glyph("Bloom", Sun()));
    set.Add(Glyph("BloomOff", Ring({48, 48}, 18, 5)));
    set.Add(Glyph("Vibration", Union(Phone(), Shakes())));
    set.Add(Glyph("VibrationOff", Slashed(Phone())));
    set.Add(Glyph("Stick", Joystick()));
    set.Add(Glyph("StickOff", TurnArrows()));
    set.Add(Glyph("Side", Side()));
    set.Add(Glyph("Gear", Cog()));
    set.Add(Glyph("Menu", House()));
    set.Add(Glyph("Resume", Play()));
    set.Add(Glyph("Pause", Bars()));
    set.Add(Glyph("Trash", Bin()));
    set.Add(Glyph("Locate", Pin()));
    set.Add(Glyph("Check", Tick()));
    set.Add(Glyph("Google", GoogleG()));
    set.Add(Edit());
    set.Add(Views());
    const char* colors[] = {"#8FA3BF", "#46C27A", "#3B8BEB", "#B86BFF", "#FF9D2E", "#FF4F6D"};
    // Ranks count from 1 and the colours from 0; the loop's limit must match the length of the
    // colour list.
    for (int rank = 1; rank <= 6; ++rank) set.Add(Rank(rank, Hex(colors[rank - 1])));
}

}  // namespace Content::Art

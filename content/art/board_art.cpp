// The signs of the board screens: arrows, the top and own-entry jumps, the globe of the world board, the
// close and retry signs, the sign of a lost connection, the podium's glow and the calendar's check mark.
// White shapes on clear, tinted where they are used.
#include <cmath>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// Draws each sign on its own clear canvas, 96 pixels square but for the wider podium glow, and
// hands it back as a named sprite. Shapes are signed distances, negative inside, with y pointing
// up, and a later fill covers an earlier one. AddBoardSprites is the way in and calls the drawers
// one after another; they share nothing but the constants here. The coordinates are pixels written
// for a canvas of 96, so kSize can't be changed alone. The globe and the slash of the lost
// connection carry colours of their own.
constexpr int kSize = 96;
const Color kWhite = Color::White();

// Turns a single upward arrow counter-clockwise about the canvas centre, so the four directions
// share one outline. The tip (48, 78) lies 30 above the centre; at 90 degrees that offset (0, 30)
// becomes (-30, 0) and the tip lands at (18, 48), pointing left. No corner is farther than about
// 33 pixels from the centre, so the arrow stays inside the canvas at any angle.
std::shared_ptr<Engine::Sprite> Arrow(const char* name, float degrees) {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    auto turn = [&](Vector2 v) {
        Vector2 d = v - c;
        // The angle arrives in degrees, while std::cos and std::sin take radians.
        float a = degrees * Engine::kDeg2Rad;
        return c + Vector2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    };
    // The corners follow the outline clockwise from the tip: right barb, shaft, left barb.
    // Neighbours are joined by edges, so swapping two of them would make the outline cross itself.
    p.Fill(Polygon({turn({48, 78}), turn({78, 44}), turn({60, 44}), turn({60, 18}), turn({36, 18}),
                    turn({36, 44}), turn({18, 44})}),
           kWhite);
    return ToSprite(name, p, 96);
}

std::shared_ptr<Engine::Sprite> Top() {
    Painter p(kSize, kSize);
    p.Fill(RoundedBox({48, 80}, {30, 4}, 3), kWhite);
    // The tip at y 70 stops 6 pixels short of the bar, whose lower edge is at 76, so that the two
    // read as separate parts at small sizes.
    p.Fill(Polygon({{48, 70}, {76, 40}, {58, 40}, {58, 14}, {38, 14}, {38, 40}, {20, 40}}), kWhite);
    return ToSprite("Top", p, 96);
}

std::shared_ptr<Engine::Sprite> Me() {
    Painter p(kSize, kSize);
    p.Fill(Circle({48, 62}, 16), kWhite);
    // The half plane keeps what lies below y 40. The ellipse alone would rise to 44, close to the
    // head's lower edge at 46; the cut widens that gap to 6 pixels and gives flat shoulders.
    p.Fill(Intersect(Ellipse({48, 18}, {30, 26}), [](Vector2 q) { return q.y - 40; }), kWhite);
    p.Fill(Ring({48, 48}, 44, 4), kWhite);
    return ToSprite("Me", p, 96);
}

std::shared_ptr<Engine::Sprite> Globe() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Fill(Circle(c, 40), Hex("#3B8BEB"));
    // Neither land shape is clipped to the sea. Their farthest corner, (80, 46), is about 32
    // pixels from the centre and the sea has a radius of 40, so an edited corner has to stay
    // within that.
    p.Fill(Polygon({{30, 70}, {46, 74}, {50, 60}, {40, 50}, {44, 36}, {34, 26}, {24, 44}}), Hex("#46C27A"));
    p.Fill(Polygon({{58, 66}, {74, 64}, {80, 46}, {66, 30}, {58, 42}, {62, 54}}), Hex("#46C27A"));
    p.Fill(Ring(c, 40, 4), Color(1, 1, 1, 0.8f));
    // A sheen on the upper part only, kept above y 60. Its alpha falls from 0.35 at y 86 to 0 at y
    // 60, exactly where the half plane cuts, so the cut leaves no visible line.
    p.Fill(Intersect(Circle(c, 37), [](Vector2 q) { return 60 - q.y; }),
           LinearGradient({0, 86}, Color(1, 1, 1, 0.35f), {0, 60}, Color(1, 1, 1, 0)));
    return ToSprite("Globe", p, 96);
}

std::shared_ptr<Engine::Sprite> Close() {
    Painter p(kSize, kSize);
    // Both strokes have their middle at (48, 48). Joining them with Union makes one shape, so the
    // crossing is painted once.
    p.Fill(Union(Capsule({26, 26}, {70, 70}, 7), Capsule({26, 70}, {70, 26}, 7)), kWhite);
    return ToSprite("Close", p, 96);
}

std::shared_ptr<Engine::Sprite> Refresh() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    // Running from 60 to 340 degrees leaves an opening of 80 degrees on the right for the arrow
    // head.
    p.Fill(Arc(c, 28, 10, 60, 340), kWhite);
    // The end of the arc at 60 degrees, about (62, 72). The angle and the radius 28 repeat those
    // of the arc above: change one without the other and the head comes away from the stroke. The
    // corner offset by (4, -16) reaches into the opening and gives the turn its direction.
    Vector2 tip = c + Vector2::FromAngle(60) * 28;
    p.Fill(Polygon({tip + Vector2{-16, 10}, tip + Vector2{14, 14}, tip + Vector2{4, -16}}), kWhite);
    return ToSprite("Refresh", p, 96);
}

std::shared_ptr<Engine::Sprite> NoConnection() {
    Painter p(kSize, kSize);
    Vector2 c{48, 30};
    // The arcs span 45 degrees to either side of straight up and share the low centre (48, 30)
    // with the dot. Their radii are 18 apart, more than the stroke of 8, so they stay apart as
    // bands.
    for (float r : {56.0f, 38.0f, 20.0f}) p.Fill(Arc(c, r, 8, 45, 135), kWhite);
    p.Fill(Circle(c, 7), kWhite);
    // Painted last so that the slash runs over the white arcs.
    p.Fill(Capsule({18, 14}, {78, 82}, 5), Hex("#FF5A6E"));
    return ToSprite("NoConnection", p, 96);
}

std::shared_ptr<Engine::Sprite> Check() {
    Painter p(kSize, kSize);
    // The two strokes share the point (40, 28), so their round ends fill the corner of the tick.
    p.Fill(Union(Capsule({22, 48}, {40, 28}, 7), Capsule({40, 28}, {76, 70}, 7)), kWhite);
    return ToSprite("Check", p, 96);
}

// A wide soft light for the places on the podium.
std::shared_ptr<Engine::Sprite> Haze() {
    Painter p(192, 128);
    Vector2 c = p.center();
    // The offset is divided by the half sizes of the canvas, 96 and 64, so its length is 1 all
    // along the ellipse's edge. At (144, 64) it is 0.5, t is 0.5 and the alpha 0.25; the centre
    // has 1 and the edge 0. Squaring t makes the light fade out softly instead of ending in a rim,
    // and the clamp keeps points outside from turning positive again when squared.
    p.Add(Ellipse(c, {96, 64}), [c](Vector2 q) {
        Vector2 d{(q.x - c.x) / 96, (q.y - c.y) / 64};
        float t = Engine::Mathf::Clamp01(1 - d.Magnitude());
        return Color(1, 1, 1, t * t);
    });
    return ToSprite("Haze", p, 128);
}

}  // namespace

// The arrow angles are counter-clockwise, which is why left is 90 and right is 270. Names and
// angles are tied together only by these calls.
void AddBoardSprites(Engine::SpriteSet& set) {
    set.Add(Arrow("ArrowUp", 0));
    set.Add(Arrow("ArrowLeft", 90));
    set.Add(Arrow("ArrowDown", 180));
    set.Add(Arrow("ArrowRight", 270));
    set.Add(Top());
    set.Add(Me());
    set.Add(Globe());
    set.Add(Close());
    set.Add(Refresh());
    set.Add(NoConnection());
    set.Add(Check());
    set.Add(Haze());
}

}  // namespace Content::Art

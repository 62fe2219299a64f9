/*
 * Checks that what the painter knows about a shape beyond its distance never changes the picture.
 * Each shape in the table goes through PaintsTheSame, which paints it twice on equal canvases,
 * once as it is and once hidden behind a lambda, and compares the two bitmaps pixel by pixel. The
 * first pixel that differs ends the comparison, and its position goes into the failure message
 * next to the name of the shape.
 */
#include "content/art/painter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Content::Art;

// The painter looks only inside a shape's box and skips parts of combined shapes on runs their first part
// settles; the same shape with none of that known (a plain function of the point) must paint the same bytes.
bool PaintsTheSame(const Distance& shape, std::string& where) {
    // The lambda forwards each point to a copy of the shape, so the distances are equal
    // everywhere, while a box or parts stored in the Distance itself cannot be seen through it.
    Distance plain = [shape](Vector2 p) { return shape(p); };
    Painter fast(160, 120), slow(160, 120);
    fast.Fill(shape, LinearGradient({0, 0}, Color(1, 0, 0, 0.9f), {160, 120}, Color(0, 0, 1, 0.7f)));
    slow.Fill(plain, LinearGradient({0, 0}, Color(1, 0, 0, 0.9f), {160, 120}, Color(0, 0, 1, 0.7f)));
    fast.Add(shape, Solid(Color(0.3f, 0.6f, 0.2f, 0.5f)));
    slow.Add(plain, Solid(Color(0.3f, 0.6f, 0.2f, 0.5f)));
    auto a = fast.ToBitmap(), b = slow.ToBitmap();
    // A pixel takes four bytes and rows follow each other without gaps: pixel 3, 2 of the 160 wide
    // bitmap starts at byte (2 * 160 + 3) * 4 = 1292.
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x)
            if (std::memcmp(a->data() + (y * a->width() + x) * 4, b->data() + (y * b->width() + x) * 4, 4) != 0) {
                where = "pixel " + std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
    return true;
}

TEST(PainterTest, KnownBoxesAndSkippedRunsPaintWhatThePlainShapePaints) {
    const Vector2 c{80, 60};
    struct Case {
        const char* name;
        Distance shape;
    };
    // Many sizes sit on an edge case: the circle at 150, 5 with radius 30 reaches x = 180 and y =
    // -25, off the canvas, and the frame is the 3 left between half sizes 75 and 72. The half
    // plane is a bare lambda, so that intersection mixes a known part with an unknown one.
    const std::vector<Case> cases = {
        {"circle", Circle(c, 40.3f)},
        {"circle past the edge", Circle({150, 5}, 30)},
        {"ellipse", Ellipse(c, {70, 12.5f})},
        {"rounded box", RoundedBox(c, {50, 30}, 12)},
        {"box with a negative radius", RoundedBox(c, {30, 20}, -6)},
        {"box rounder than it is wide", RoundedBox(c, {4, 30}, 15)},
        {"capsule", Capsule({10, 100}, {150, 20}, 7.5f)},
        {"star polygon", Polygon({{80, 115}, {90, 70}, {150, 60}, {90, 50}, {80, 5}, {70, 50}, {10, 60}, {70, 70}})},
        {"ring", Ring(c, 45, 6)},
        {"ring wider than its radius", Ring(c, 5, 30)},
        {"arc over 0 degrees", Arc(c, 50, 9, 300, 60)},
        {"short arc", Arc(c, 50, 9, 100, 130)},
        {"nearly whole arc", Arc(c, 50, 9, 10, 5)},
        {"arc reaching the centre", Arc(c, 8, 30, 200, 250)},
        {"union", Union(Circle({50, 60}, 30), RoundedBox({110, 60}, {30, 20}, 5))},
        {"frame", Subtract(RoundedBox(c, {75, 55}, 20), RoundedBox(c, {72, 52}, 17))},
        {"intersection with a half plane", Intersect(Circle(c, 50), [](Vector2 p) { return 70 - p.y; })},
        {"bounded lambda", Bounded([c](Vector2 p) { return (p - c).Magnitude() - 30; }, Around(c, 31))},
        {"nested", Subtract(Union(Ring(c, 40, 8), Arc(c, 25, 6, 45, 135)), Capsule({0, 60}, {160, 60}, 3))},
    };
    for (const Case& k : cases) {
        std::string where;
        EXPECT_TRUE(PaintsTheSame(k.shape, where)) << k.name << " differs at " << where;
    }
}

}  // namespace

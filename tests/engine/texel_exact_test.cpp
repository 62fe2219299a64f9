/*
 * Checks the test that decides whether a textured quad covers the screen one texel to one pixel.
 * Quads are built from a screen rectangle and a range of u, then given to DrawsTexelForPixel with
 * the texture's size.
 */
#include "engine/render/texel_exact.h"

#include <gtest/gtest.h>

#include <array>

using namespace Engine;

namespace {

// A 64 x 32 texture's quad, bottom-left first, with its corners on screen at (x, y) .. (x + w, y + h).
std::array<Vertex, 4> Quad(float x, float y, float w, float h, float u0 = 0, float u1 = 1) {
    return {Vertex{{x, y}, Color::White(), {u0, 1}}, Vertex{{x + w, y}, Color::White(), {u1, 1}},
            Vertex{{x + w, y + h}, Color::White(), {u1, 0}}, Vertex{{x, y + h}, Color::White(), {u0, 0}}};
}

}  // namespace

TEST(TexelExactTest, OnlyAShiftByWholePixelsDrawsTexelForPixel) {
    struct Case {
        const char* what;
        std::array<Vertex, 4> quad;
        bool exact;
    };
    // Swapping v = 0 and v = 1 keeps size and position, so only the direction of v can give it
    // away.
    auto flipped = Quad(10, 20, 64, 32);
    for (Vertex& v : flipped) v.uv.y = 1 - v.uv.y;
    const Case cases[] = {
        {"at its size on whole pixels", Quad(10, 20, 64, 32), true},
        {"at the origin", Quad(0, 0, 64, 32), true},
        {"half a texel of its texture", Quad(10, 20, 32, 32, 0, 0.5f), true},
        {"half a pixel off", Quad(10.5f, 20, 64, 32), false},
        {"a tenth of a pixel off in y", Quad(10, 20.1f, 64, 32), false},
        {"stretched", Quad(10, 20, 128, 32), false},
        {"a pixel too tall", Quad(10, 20, 64, 33), false},
        {"upside down", flipped, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DrawsTexelForPixel(c.quad.data(), 4, 64, 32), c.exact) << c.what;

    auto turned = Quad(10, 20, 64, 32);
    // With these two corners exchanged, u stays the same along the bottom edge and v changes, so
    // the axes no longer match the screen's.
    std::swap(turned[1].uv, turned[3].uv);
    EXPECT_FALSE(DrawsTexelForPixel(turned.data(), 4, 64, 32)) << "turned a quarter";
    auto quad = Quad(10, 20, 64, 32);
    // The count alone makes this quad empty; its vertices would otherwise pass.
    EXPECT_FALSE(DrawsTexelForPixel(quad.data(), 0, 64, 32)) << "no vertex";
    EXPECT_FALSE(DrawsTexelForPixel(quad.data(), 4, 0, 32)) << "no texture";
}

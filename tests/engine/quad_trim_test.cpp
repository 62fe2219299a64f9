/*
 * Checks the means by which invisible or needlessly costly drawing is avoided. A bitmap reports
 * which of its cells hold something that shows; TrimQuad cuts a textured quad into smaller ones
 * that leave clear areas out; the draw list drops triangles that would change no pixel and draws
 * large opaque pictures without blending. TrimQuad has three outcomes to keep apart: false means
 * the quad must be drawn whole, true with pieces means draw those instead, and true with none
 * means there is nothing to draw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/bitmap_coverage.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/quad_trim.h"

using namespace Engine;

namespace {

constexpr int kCell = BitmapCoverage::kCell;

// Clear but for a few soft spots, one of them on a cell's border.
std::shared_ptr<Bitmap> Spots() {
    auto b = std::make_shared<Bitmap>(128, 128);
    struct Spot {
        int x, y, r;
        Color c;
    };
    for (Spot s : {Spot{20, 24, 6, Color(1, 0.2f, 0.1f, 1)}, Spot{kCell * 5, 90, 3, Color(0.2f, 1, 0.4f, 0.6f)},
                   Spot{100, 40, 10, Color(0.3f, 0.5f, 1, 0.8f)}})
        for (int y = s.y - s.r; y <= s.y + s.r; ++y)
            for (int x = s.x - s.r; x <= s.x + s.r; ++x) {
                // Distance from the centre as a share of the radius. The alpha falls off as 1 - d
                // * d, so halfway out three quarters are left, and a texel exactly on the rim gets
                // alpha 0 and counts as clear.
                float d = std::hypot(static_cast<float>(x - s.x), static_cast<float>(y - s.y)) / s.r;
                if (d <= 1) b->SetPixel(x, y, s.c.WithAlpha(s.c.a * (1 - d * d)));
            }
    return b;
}

// Takes the texture coordinate before the colour, while the vertex stores the colour second; the
// default colour keeps the corners equal unless a test wants otherwise.
Vertex Corner(Vector2 at, Vector2 uv, Color c = Color::White()) { return {at, c, uv}; }

TEST(BitmapCoverageTest, CellsHoldWhatFilteringReads) {
    Bitmap b(70, 40);  // the last column and row of cells are short
    // An alpha of 0.01 is enough: a cell counts as used as soon as something in it could show.
    b.SetPixel(kCell - 1, 3, Color(1, 1, 1, 0.01f));  // on the border of cells 0 and 1
    b.SetPixel(69, 39, Color::White());
    const BitmapCoverage& c = b.Coverage();
    ASSERT_EQ(c.columns, 5);
    ASSERT_EQ(c.rows, 3);
    EXPECT_TRUE(c.Used(0, 0));
    EXPECT_TRUE(c.Used(1, 0)) << "linear filtering reads one texel over the border";
    EXPECT_FALSE(c.Used(2, 0));
    EXPECT_TRUE(c.Used(4, 2));
    EXPECT_FALSE(c.Used(0, 1));
    EXPECT_FALSE(c.opaque);
    EXPECT_TRUE(c.anyClear);

    // A change is seen once the bitmap says it changed.
    b.SetPixel(40, 20, Color::White());
    b.MarkChanged();
    // Asks for the coverage again instead of reading c, which was taken before the change.
    EXPECT_TRUE(b.Coverage().Used(2, 1));

    Bitmap solid(33, 17, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(solid.Coverage().opaque);
    EXPECT_FALSE(solid.Coverage().anyClear);
}

// The pieces map the texture exactly as the whole quad does, and cover every texel that shows.
TEST(QuadTrimTest, PiecesMapTheTextureAsTheWholeQuadAndCoverWhatShows) {
    auto texture = Spots();
    // Scaled unevenly, off the pixel grid, and mirrored left to right by its texture coordinates.
    Vertex quad[4] = {Corner({10.3f, 7.6f}, {1, 1}), Corner({300.1f, 7.6f}, {0, 1}), Corner({300.1f, 290.2f}, {0, 0}),
                      Corner({10.3f, 290.2f}, {1, 0})};
    std::vector<Vertex> pieces;
    ASSERT_TRUE(TrimQuad(*texture, quad, pieces));
    ASSERT_FALSE(pieces.empty());
    ASSERT_EQ(pieces.size() % 4, 0u);
    // Undoes the quad's mapping to find where a texture coordinate belongs on screen. Both u and v
    // run from 1 down to 0 across the quad, so s = 1 - u and t = 1 - v. For u = 0.75, s is 0.25
    // and x is 10.3 + 0.25 * 289.8 = 82.75.
    auto WholeMap = [&](Vector2 uv) {
        float s = (uv.x - 1) / -1, t = (uv.y - 1) / -1;
        return Vector2{10.3f + s * (300.1f - 10.3f), 7.6f + t * (290.2f - 7.6f)};
    };
    float area = 0;
    for (size_t q = 0; q < pieces.size(); q += 4) {
        for (size_t i = q; i < q + 4; ++i) {
            Vector2 expected = WholeMap(pieces[i].uv);
            EXPECT_NEAR(pieces[i].position.x, expected.x, 1e-3f);
            EXPECT_NEAR(pieces[i].position.y, expected.y, 1e-3f);
        }
        // Corners 0 and 2 lie opposite each other, so their differences are the sides of the
        // piece; the sign depends on the winding.
        area += std::fabs((pieces[q + 2].position.x - pieces[q].position.x) * (pieces[q + 2].position.y - pieces[q].position.y));
    }
    // Without this bound, handing back the whole quad as one piece would pass the other checks.
    EXPECT_LT(area, (300.1f - 10.3f) * (290.2f - 7.6f) * 0.5f);
    // Every texel that shows, and every one whose filtering reads it, lies in a piece.
    int outside = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            bool near = false;
            // Linear filtering blends neighbouring texels, so a clear texel next to a visible one
            // can show on screen too and has to be covered. At the bitmap's edge this asks for
            // coordinates of -1 and 128.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = near || texture->GetPixel(x + dx, y + dy).a > 0;
            if (!near) continue;
            // The middle of the texel, hence the half. The strict comparisons below then need the
            // piece to reach beyond that middle.
            Vector2 uv{(x + 0.5f) / 128, (y + 0.5f) / 128};
            bool inside = false;
            for (size_t q = 0; q < pieces.size() && !inside; q += 4) {
                // The texture is mirrored, so u may fall from corner 0 to corner 2; min and max
                // put the range in order.
                float u0 = std::min(pieces[q].uv.x, pieces[q + 2].uv.x), u1 = std::max(pieces[q].uv.x, pieces[q + 2].uv.x);
                float v0 = std::min(pieces[q].uv.y, pieces[q + 2].uv.y), v1 = std::max(pieces[q].uv.y, pieces[q + 2].uv.y);
                inside = uv.x > u0 && uv.x < u1 && uv.y > v0 && uv.y < v1;
            }
            if (!inside) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

TEST(QuadTrimTest, QuadsItCannotMapExactlyAreDrawnWhole) {
    auto texture = Spots();
    struct Case {
        const char* what;
        Vertex quad[4];
    } cases[] = {
        {"not a parallelogram",
         {Corner({0, 0}, {0, 1}), Corner({200, 0}, {1, 1}), Corner({150, 200}, {1, 0}), Corner({0, 200}, {0, 0})}},
        {"texture turned a quarter",
         {Corner({0, 0}, {0, 0}), Corner({200, 0}, {0, 1}), Corner({200, 200}, {1, 1}), Corner({0, 200}, {1, 0})}},
        {"texture clamped past its edge",
         {Corner({0, 0}, {0, 2}), Corner({200, 0}, {1, 2}), Corner({200, 200}, {1, 0}), Corner({0, 200}, {0, 0})}},
        {"corners of different colours",
         {Corner({0, 0}, {0, 1}, Color::Black()), Corner({200, 0}, {1, 1}), Corner({200, 200}, {1, 0}),
          Corner({0, 200}, {0, 0})}},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> out;
        // A refusal must leave the output untouched, so that the caller can draw the whole quad
        // without clearing up first.
        EXPECT_FALSE(TrimQuad(*texture, c.quad, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    // A region of nothing but clear cells: nothing to draw at all.
    Vertex clearRegion[4] = {Corner({0, 0}, {0.5f, 1}), Corner({200, 0}, {0.625f, 1}),
                             Corner({200, 200}, {0.625f, 0.875f}), Corner({0, 200}, {0.5f, 0.875f})};
    std::vector<Vertex> out;
    EXPECT_TRUE(TrimQuad(*texture, clearRegion, out));
    EXPECT_TRUE(out.empty());
}

TEST(DrawListTest, LeavesOutWhatChangesNoPixel) {
    auto texture = std::make_shared<Bitmap>(8, 8, Color::White());
    const int tri[3] = {0, 1, 2};
    // Alpha blending with alpha 0 keeps what is below, and additive blending of black adds
    // nothing. Black with ordinary blending does darken the picture, so it must stay, as must
    // faint colours that are not quite zero.
    struct Case {
        const char* what;
        BlendMode blend;
        Color color;
        float styleAlpha;
        bool drawn;
    } cases[] = {
        {"alpha 0", BlendMode::Alpha, Color(1, 1, 1, 0), 1, false},
        {"faded out", BlendMode::Alpha, Color::White(), 0, false},
        {"additive black", BlendMode::Additive, Color(0, 0, 0, 1), 1, false},
        {"additive, no alpha", BlendMode::Additive, Color(1, 1, 1, 0), 1, false},
        {"faint", BlendMode::Alpha, Color(1, 1, 1, 0.01f), 1, true},
        {"additive dim red", BlendMode::Additive, Color(0.01f, 0, 0, 1), 1, true},
        {"black over", BlendMode::Alpha, Color(0, 0, 0, 1), 1, true},
    };
    for (const Case& c : cases) {
        Vertex v[3] = {Corner({0, 0}, {0, 0}, c.color), Corner({10, 0}, {1, 0}, c.color), Corner({0, 10}, {0, 1}, c.color)};
        DrawList list;
        list.Add(texture.get(), c.blend, v, tri, DrawStyle{nullptr, nullptr, c.styleAlpha});
        EXPECT_EQ(!list.empty(), c.drawn) << c.what;
        // The vertices have to be left out along with the batch, or unseen triangles would still
        // fill the buffer.
        EXPECT_EQ(list.vertices().empty(), !c.drawn) << c.what;
    }
}

TEST(DrawListTest, OpaquePicturesDrawnFullyOpaqueSkipBlending) {
    auto solid = std::make_shared<Bitmap>(64, 64, Color(0.2f, 0.3f, 0.4f, 1));
    auto holed = std::make_shared<Bitmap>(64, 64, Color(0.2f, 0.3f, 0.4f, 1));
    // One half-clear texel among 4096 is enough to need blending, since without it the hole would
    // be painted solid.
    holed->SetPixel(10, 10, Color(0.2f, 0.3f, 0.4f, 0.5f));
    // Declared outside the table because the style holds a pointer to it, which must stay valid
    // while the cases run.
    Material fading;
    fading.color = Color(1, 1, 1, 0.5f);
    struct Case {
        const char* what;
        std::shared_ptr<Bitmap> texture;
        BlendMode blend;
        // The switch to opaque also depends on size: the same solid picture keeps blending at 20
        // and drops it at 200.
        float size;  // on screen
        DrawStyle style;
        BlendMode expected;
    } cases[] = {
        {"opaque", solid, BlendMode::Alpha, 200, {}, BlendMode::Opaque},
        {"one texel see-through", holed, BlendMode::Alpha, 200, {}, BlendMode::Alpha},
        {"a fading group", solid, BlendMode::Alpha, 200, {nullptr, nullptr, 0.5f}, BlendMode::Alpha},
        {"a fading material", solid, BlendMode::Alpha, 200, {&fading, nullptr, 1}, BlendMode::Alpha},
        {"additive stays additive", solid, BlendMode::Additive, 200, {}, BlendMode::Additive},
        {"small", solid, BlendMode::Alpha, 20, {}, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        Vertex quad[4] = {Corner({0, 0}, {0, 1}), Corner({c.size, 0}, {1, 1}), Corner({c.size, c.size}, {1, 0}),
                          Corner({0, c.size}, {0, 0})};
        DrawList list;
        list.AddQuad(c.texture.get(), c.blend, quad, c.style);
        // Asserted because the next line reads the first batch.
        ASSERT_EQ(list.batches().size(), 1u) << c.what;
        EXPECT_EQ(list.batches()[0].blend, c.expected) << c.what;
    }
    // Appended under a fading canvas group, an opaque batch blends again.
    DrawList mesh, frame;
    Vertex quad[4] = {Corner({0, 0}, {0, 1}), Corner({200, 0}, {1, 1}), Corner({200, 200}, {1, 0}), Corner({0, 200}, {0, 0})};
    mesh.AddQuad(solid.get(), BlendMode::Alpha, quad);
    // The mapping leaves the points as they are, so the fade of 0.3 is the one thing that can turn
    // the batch back to blending.
    frame.Append(mesh, [](Vector2 p) { return p; }, DrawStyle{nullptr, nullptr, 0.3f});
    ASSERT_EQ(frame.batches().size(), 1u);
    EXPECT_EQ(frame.batches()[0].blend, BlendMode::Alpha);
}

}  // namespace

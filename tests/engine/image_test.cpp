/*
 * Checks the geometry that an image writes into a draw list for its fill settings. The fixture
 * builds a 200 x 100 rectangle with a filled image on it; a test changes the image's public fields
 * and then calls Mesh() to get fresh geometry. Straight fills are compared by bounds and texture
 * coordinates, radial ones by area or by the quarter they lie in.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace Engine;

namespace {

class FilledImage : public ::testing::Test {
protected:
    void SetUp() override {
        rect = RectTransform::Create(world, "Image", nullptr);
        rect->SetSizeDelta({200, 100});
        image = rect->gameObject().AddComponent<Image>();
        image->type = Image::Type::Filled;
    }
    // A new list is filled on each call, so areas and vertices of earlier settings do not add up
    // with the current ones.
    DrawList Mesh() {
        DrawList mesh;
        image->Populate(mesh, 1);
        return mesh;
    }
    World world;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
};

TEST_F(FilledImage, HorizontalAndVerticalFillFromEitherEdge) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float fill;
        Rect covered;  // local rectangle the fill covers (the image's rect is -100..100 x -50..50)
    };
    // The covered part is the fill times the full side, measured from the origin's edge. Right at
    // 0.25 covers 200 * 0.25 = 50 units, x from 50 to 100; Top at 0.1 covers 100 * 0.1 = 10 units,
    // y from 40 to 50.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, 0.25f, {-100, -50, 50, 100}},
        {Image::FillMethod::Horizontal, Image::Right, 0.25f, {50, -50, 50, 100}},
        {Image::FillMethod::Vertical, Image::Bottom, 0.5f, {-100, -50, 200, 50}},
        {Image::FillMethod::Vertical, Image::Top, 0.1f, {-100, 40, 200, 10}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.fill;
        DrawList mesh = Mesh();
        ASSERT_EQ(mesh.vertices().size(), 4u);
        // The bounds start inverted, so the first vertex replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vertex& v : mesh.vertices()) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        EXPECT_NEAR(x0, c.covered.xMin(), 1e-3);
        EXPECT_NEAR(x1, c.covered.xMax(), 1e-3);
        EXPECT_NEAR(y0, c.covered.yMin(), 1e-3);
        EXPECT_NEAR(y1, c.covered.yMax(), 1e-3);
        // Texture coordinates follow the positions: the visible part of the sprite is not squeezed.
        for (const Vertex& v : mesh.vertices()) {
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4);
            // The vertical coordinate runs against y: the bottom edge at -50 gives 1 and the top
            // edge at 50 gives 0.
            EXPECT_NEAR(v.uv.y, 1 - (v.position.y + 50) / 100, 1e-4);
        }
    }
}

TEST_F(FilledImage, RadialFillCoversItsShareAtEighths) {
    image->fillMethod = Image::FillMethod::Radial360;
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            for (float fill : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
                image->fillOrigin = origin;
                image->fillClockwise = clockwise;
                image->fillAmount = fill;
                // The fill edge has to pass through a corner at the odd eighths. From the top, one
                // eighth is the triangle from the centre to the top middle and the corner, 100 *
                // 50 / 2 = 2500, an eighth of 20000. A ray turned by a plain 45 degrees would cut
                // off only 50 * 50 / 2 = 1250.
                EXPECT_NEAR(Mesh().Area(), fill * 200 * 100, 1e-2)
                    << "origin " << origin << (clockwise ? " clockwise " : " counter-clockwise ") << fill;
            }
}

TEST_F(FilledImage, RadialQuarterFromTopClockwiseIsTheTopRightQuarter) {
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = Image::Origin360Top;
    image->fillAmount = 0.25f;
    // The direction is not set before this call, so the first half also relies on fillClockwise
    // being true by default.
    DrawList clockwise = Mesh();  // kept: the loop must not outlive the mesh
    for (const Vertex& v : clockwise.vertices()) {
        EXPECT_GE(v.position.x, -1e-3);
        EXPECT_GE(v.position.y, -1e-3);
    }
    image->fillClockwise = false;
    DrawList counter = Mesh();
    for (const Vertex& v : counter.vertices()) {
        EXPECT_LE(v.position.x, 1e-3);
        EXPECT_GE(v.position.y, -1e-3);
    }
}

TEST_F(FilledImage, SimpleImageIgnoresTheFillAndPreservesAspect) {
    image->type = Image::Type::Simple;
    image->fillAmount = 0.1f;
    EXPECT_NEAR(Mesh().Area(), 200 * 100, 1e-3);
    auto bitmap = std::make_shared<Bitmap>(50, 50, Color::White());  // a clear one would draw nothing
    image->sprite = Sprite::Create("Square", bitmap);
    image->preserveAspect = true;
    // The largest square that fits in 200 x 100 has sides of 100. The fill amount is still 0.1
    // here and must not shrink it.
    EXPECT_NEAR(Mesh().Area(), 100 * 100, 1e-3) << "a square sprite in a 2:1 rectangle";
}

}  // namespace

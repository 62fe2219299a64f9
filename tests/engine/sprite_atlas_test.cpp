/*
 * Checks that packing moves a sprite's picture into a shared page without changing how the sprite
 * looks. Pack() rewrites the sprite in place, its texture and pixelRect now pointing into the
 * page, so the tests keep the old bitmap beforehand to compare with. They also cover what the
 * atlas refuses, and when it opens another page.
 */
#include "engine/render/sprite_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

// A picture whose every texel is its own colour, so that a misplaced copy shows.
std::shared_ptr<Sprite> Picture(int w, int h, float shade) {
    // Red and green encode x and y, which keeps texels distinct up to 256 a side, and shade tells
    // one picture from another.
    auto b = std::make_shared<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, Color(x / 255.0f, y / 255.0f, shade, 1));
    return Sprite::Create("P", b, 50, {0.2f, 0.7f});
}

}  // namespace

TEST(SpriteAtlasTest, PacksPicturesWithTheirPixelsAndEdgesRepeatedAround) {
    SpriteAtlas atlas;
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Sizes run from 100 x 90 to 111 x 79, so that the packer has to place unequal rectangles.
    for (int i = 0; i < 12; ++i) sprites.push_back(Picture(100 + i, 90 - i, i / 20.0f));
    std::vector<std::shared_ptr<Bitmap>> before;
    // Holding the shared pointers keeps the source bitmaps alive after Pack() replaces each
    // sprite's texture.
    for (auto& s : sprites) before.push_back(s->texture);
    for (auto& s : sprites) ASSERT_TRUE(atlas.Pack(*s));
    EXPECT_EQ(atlas.pages(), 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = *sprites[i];
        const Bitmap& original = *before[i];
        EXPECT_EQ(s.texture->width(), SpriteAtlas::kPageSize);
        EXPECT_EQ(s.pixelRect.width, original.width());
        EXPECT_EQ(s.pixelRect.height, original.height());
        EXPECT_EQ(s.pixelsPerUnit, 50);
        EXPECT_EQ(s.pivot.y, 0.7f);
        const int x0 = static_cast<int>(s.pixelRect.x), y0 = static_cast<int>(s.pixelRect.y);
        const int w = original.width(), h = original.height();
        int wrong = 0;
        for (int y = -SpriteAtlas::kGutter; y < h + SpriteAtlas::kGutter; ++y)
            for (int x = -SpriteAtlas::kGutter; x < w + SpriteAtlas::kGutter; ++x) {
                // Clamping turns a gutter position into the nearest edge texel: x = -1 expects
                // column 0, and x = w expects column w - 1.
                Color want = original.GetPixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
                if (!(s.texture->GetPixel(x0 + x, y0 + y) == want)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "picture " << i;
    }
    EXPECT_EQ(sprites.front()->texture, sprites.back()->texture) << "one page holds them all";
}

TEST(SpriteAtlasTest, LeavesLargeOrEmptyPicturesAloneAndOpensPagesAsNeeded) {
    SpriteAtlas atlas;
    // One texel too wide is enough for a refusal, although the height is small.
    auto large = Picture(SpriteAtlas::kLargest + 1, 10, 0);
    auto original = large->texture;
    EXPECT_FALSE(atlas.Pack(*large));
    EXPECT_EQ(large->texture, original);
    Sprite none;
    EXPECT_FALSE(atlas.Pack(none));
    EXPECT_EQ(atlas.pages(), 0);
    // Pictures of the largest size with their gutters: a page holds a square of them, and one more opens
    // a second page.
    const int perRow = SpriteAtlas::kPageSize / (SpriteAtlas::kLargest + 2 * SpriteAtlas::kGutter);
    auto first = Picture(SpriteAtlas::kLargest, SpriteAtlas::kLargest, 0);
    ASSERT_TRUE(atlas.Pack(*first));
    // Starts at 1 because first already takes one of the perRow * perRow places.
    for (int i = 1; i < perRow * perRow; ++i) {
        auto s = Picture(SpriteAtlas::kLargest, SpriteAtlas::kLargest, 0);
        ASSERT_TRUE(atlas.Pack(*s));
        EXPECT_EQ(s->texture, first->texture) << i;
    }
    EXPECT_EQ(atlas.pages(), 1);
    auto next = Picture(SpriteAtlas::kLargest, SpriteAtlas::kLargest, 0);
    ASSERT_TRUE(atlas.Pack(*next));
    EXPECT_EQ(atlas.pages(), 2);
    EXPECT_NE(next->texture, first->texture);
}

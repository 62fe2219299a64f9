#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/font.h"

using namespace Engine;

namespace {

TEST(FontTest, DefaultFaceIsFoundAndMeasures) {
    ASSERT_FALSE(Font::FindDefaultFile(false).empty()) << "fonts-dejavu-core is installed by scripts/install-deps.sh";
    Font& font = Font::Default();
    ASSERT_TRUE(font.valid());
    EXPECT_GT(font.ascent(), 0.5f);
    EXPECT_LT(font.descent(), 0);
    EXPECT_GT(font.lineHeight(), font.ascent() - font.descent() - 1e-3f);
    EXPECT_GT(font.Advance('W'), font.Advance('i')) << "a proportional face";
    const Font::Glyph* g = font.GetGlyph('A', 32);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->pixelRect.width, 10);
    EXPECT_EQ(font.GetGlyph(' ', 32), nullptr) << "nothing to draw for a space";
    EXPECT_EQ(font.GetGlyph('A', 32), g) << "glyphs are kept";
}

TEST(FontTest, UnreadableFileLaysOutWithStandInMetrics) {
    LogCapture log;
    Font font("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(font.valid());
    EXPECT_TRUE(log.ContainsError("[Font] Cannot open \"/nonexistent/NoSuchFont.ttf\""));
    EXPECT_GT(font.Advance('a'), 0);
    EXPECT_GT(font.lineHeight(), 0);
    EXPECT_EQ(font.GetGlyph('a', 20), nullptr);
}

}  // namespace

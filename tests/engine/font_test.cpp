#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/engine.h"
#include "engine/render/bitmap.h"
#include "engine/render/drawing_system.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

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

int OpenFiles() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Sums the coverage of the texels under every textured quad it is given: glyphs that really draw.
class CoverageRenderer : public NullRenderer {
public:
    void DrawGeometry(const Bitmap* t, BlendMode b, const Vertex* v, int count, const int* idx, int n) override {
        NullRenderer::DrawGeometry(t, b, v, count, idx, n);
        if (!t) return;
        for (int i = 0; i + 3 < count; i += 4) {
            float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
            for (int k = i; k < i + 4; ++k) {
                u0 = std::min(u0, v[k].uv.x), u1 = std::max(u1, v[k].uv.x);
                v0 = std::min(v0, v[k].uv.y), v1 = std::max(v1, v[k].uv.y);
            }
            for (int y = static_cast<int>(v0 * t->height()); y < static_cast<int>(v1 * t->height()); ++y)
                for (int x = static_cast<int>(u0 * t->width()); x < static_cast<int>(u1 * t->width()); ++x)
                    coverage += t->GetPixel(x, y).a;
        }
    }
    float coverage = 0;
};

TEST(FontTest, OnlyTheSizesUsedLastStayOpen) {
    Font font(Font::FindDefaultFile(false));
    ASSERT_TRUE(font.valid());
    std::set<uint64_t> destroyed;
    int listener = Bitmap::AddDestroyListener([&](uint64_t id) { destroyed.insert(id); });
    const int before = OpenFiles();
    for (int px = 10; px < 70; ++px) {
        ASSERT_NE(font.GetGlyph('A', px), nullptr) << px;
        font.ReleaseSpareSizes();
        EXPECT_LE(font.OpenSizes(), Font::kKeptSizes);
    }
    EXPECT_EQ(font.OpenSizes(), Font::kKeptSizes);
    EXPECT_EQ(font.Pages(), Font::kKeptSizes) << "one page per size kept; the others went with their sizes";
    EXPECT_EQ(destroyed.size(), 60u - Font::kKeptSizes);
    EXPECT_LE(OpenFiles(), before + Font::kKeptSizes) << "a closed size gives its file back";

    // The newest sizes are the ones kept; an old one comes back on demand.
    const Font::Glyph* recent = font.GetGlyph('A', 69);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(font.GetGlyph('A', 69), recent) << "still cached";
    const Font::Glyph* again = font.GetGlyph('A', 10);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->pixelRect.width, 3);
    Bitmap::RemoveDestroyListener(listener);
}

// A window dragged through many sizes changes the pixel size of every text; the default faces keep only
// a few open, and the text still draws at the size of the moment.
TEST(FontTest, ResizingThroughManySizesKeepsTheDefaultFacesBounded) {
    World world;
    CoverageRenderer device;
    DrawingSystem drawing(world, device);
    CanvasPass pass(world);
    drawing.AddPass(&pass);
    world.AddSystem(&drawing);
    RectTransform* canvas = Ui::CreateCanvas(world, "Canvas", nullptr, {400, 300}, 0.5f);
    Ui::AddLabel(*Ui::CreateRect("Title", canvas, {0.5f, 0.5f}, {0, 40}, {380, 80}), "Velorin", 48);
    Label* bold = Ui::AddLabel(*Ui::CreateRect("Tip", canvas, {0.5f, 0.5f}, {0, -40}, {380, 60}), "Tap to play", 24);
    bold->bold = true;

    device.Resize({400, 300});
    world.Step(1.0 / 60);
    const int files = OpenFiles();
    for (int i = 0; i < 58; ++i) {
        device.Resize({300 + 17 * i, 240 + 9 * i});
        device.coverage = 0;
        world.Step(1.0 / 60);
        EXPECT_GT(device.coverage, 20) << "the text drew at " << 300 + 17 * i << " x " << 240 + 9 * i;
    }
    // Spare sizes go before a frame's text is drawn: the kept ones and the one of the last frame remain.
    EXPECT_EQ(Font::Default(false).OpenSizes(), Font::kKeptSizes + 1);
    EXPECT_EQ(Font::Default(true).OpenSizes(), Font::kKeptSizes + 1);
    EXPECT_LE(OpenFiles(), files + 2 * (Font::kKeptSizes + 1));
    world.RemoveSystem(&drawing);
}

}  // namespace

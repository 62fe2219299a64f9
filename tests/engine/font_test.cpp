#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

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

// Counts the atlas pages that go away while it lives.
struct DestroyedPages {
    DestroyedPages() : token(Bitmap::AddDestroyListener([this](uint64_t id) { ids.insert(id); })) {}
    ~DestroyedPages() { Bitmap::RemoveDestroyListener(token); }
    std::set<uint64_t> ids;
    int token;
};

// The sizes of the regular face that a busy frame of the in-game screen draws at.
constexpr int kBusyFrameSizes[] = {34, 27, 19, 16, 37, 36, 31, 23, 33, 32, 14, 13, 22};

TEST(FontTest, SizesUsedEveryFrameRenderTheirGlyphsOnce) {
    Font font(Font::FindDefaultFile(false));
    ASSERT_TRUE(font.valid());
    const std::string text = "Score 0123456789 Health Forsage";
    std::map<std::pair<int, char>, const Font::Glyph*> first;
    std::map<const Bitmap*, uint64_t> versions;
    DestroyedPages destroyed;
    for (int frame = 0; frame < 3 * Font::kIdleReleases; ++frame) {
        font.ReleaseSpareSizes();
        for (int px : kBusyFrameSizes)
            for (char c : text) {
                const Font::Glyph* g = font.GetGlyph(c, px);
                if (frame == 0) {
                    first[std::make_pair(px, c)] = g;
                    if (g) versions[g->page] = 0;
                    continue;
                }
                ASSERT_EQ(g, first[std::make_pair(px, c)])
                    << "'" << c << "' at " << px << " px rendered again in frame " << frame;
            }
        if (frame == 0)
            for (auto& [page, version] : versions) version = page->version();
    }
    EXPECT_EQ(font.OpenSizes(), static_cast<int>(std::size(kBusyFrameSizes)));
    EXPECT_EQ(font.Pages(), static_cast<int>(versions.size()));
    EXPECT_TRUE(destroyed.ids.empty()) << destroyed.ids.size() << " pages destroyed and uploaded anew";
    for (auto& [page, version] : versions)
        EXPECT_EQ(page->version(), version) << "a page changed after the first frame";
}

// Text that grows through many sizes (a popup scaling up) while other text stays: each size it passed
// through closes once it has gone unused for longer than the idle window, the steady one never does.
TEST(FontTest, SizesLeftUnusedCloseAfterTheIdleWindow) {
    Font font(Font::FindDefaultFile(false));
    ASSERT_TRUE(font.valid());
    DestroyedPages destroyed;
    const int before = OpenFiles();
    constexpr int kGrowFrames = 30;
    const Font::Glyph* steady = font.GetGlyph('A', 20);
    ASSERT_NE(steady, nullptr);
    const uint64_t steadyPage = steady->page->id();
    uint64_t lastGrownPage = 0;
    for (int frame = 0; frame < kGrowFrames + Font::kIdleReleases + 1; ++frame) {
        font.ReleaseSpareSizes();
        if (frame == kGrowFrames + Font::kIdleReleases - 1) {
            EXPECT_EQ(font.OpenSizes(), 2) << "the last grown size is still within the window";
            EXPECT_FALSE(destroyed.ids.count(lastGrownPage));
        }
        ASSERT_EQ(font.GetGlyph('A', 20), steady);
        if (frame < kGrowFrames) {
            const Font::Glyph* grown = font.GetGlyph('A', 4 + 3 * frame);
            ASSERT_NE(grown, nullptr) << frame;
            lastGrownPage = grown->page->id();
        }
    }
    EXPECT_EQ(font.OpenSizes(), 1) << "only the size in use is left";
    EXPECT_EQ(font.Pages(), 1);
    EXPECT_EQ(destroyed.ids.size(), static_cast<size_t>(kGrowFrames));
    EXPECT_TRUE(destroyed.ids.count(lastGrownPage));
    EXPECT_FALSE(destroyed.ids.count(steadyPage));
    EXPECT_LE(OpenFiles(), before + 1) << "a closed size gives its file back";
}

// However the sizes are spread over frames (one a frame, a few, all in one frame), no more than the cap
// stay open after a release, and the ones used last are those kept.
TEST(FontTest, TheCapHoldsWhenTextWalksThroughMoreSizes) {
    constexpr int kFirst = 10, kSizes = 60;
    static_assert(kSizes > Font::kMaxKeptSizes);
    for (int perRelease : {1, 4, kSizes}) {
        SCOPED_TRACE(std::to_string(perRelease) + " sizes between releases");
        Font font(Font::FindDefaultFile(false));
        ASSERT_TRUE(font.valid());
        DestroyedPages destroyed;
        const int before = OpenFiles();
        std::map<int, const Font::Glyph*> glyphs;
        for (int i = 0; i < kSizes; ++i) {
            glyphs[kFirst + i] = font.GetGlyph('A', kFirst + i);
            ASSERT_NE(glyphs[kFirst + i], nullptr) << kFirst + i;
            if ((i + 1) % perRelease) continue;
            font.ReleaseSpareSizes();
            EXPECT_LE(font.OpenSizes(), Font::kMaxKeptSizes);
        }
        EXPECT_EQ(font.OpenSizes(), Font::kMaxKeptSizes);
        EXPECT_EQ(font.Pages(), Font::kMaxKeptSizes) << "one page per size kept, the others went with theirs";
        EXPECT_EQ(destroyed.ids.size(), static_cast<size_t>(kSizes - Font::kMaxKeptSizes));
        EXPECT_LE(OpenFiles(), before + Font::kMaxKeptSizes) << "a closed size gives its file back";

        // The newest sizes are the ones kept; an old one comes back on demand.
        for (int px = kFirst + kSizes - Font::kMaxKeptSizes; px < kFirst + kSizes; ++px)
            EXPECT_EQ(font.GetGlyph('A', px), glyphs[px]) << px << " px is still cached";
        EXPECT_EQ(font.Pages(), Font::kMaxKeptSizes) << "nothing was rendered again";
        const Font::Glyph* again = font.GetGlyph('A', kFirst);
        ASSERT_NE(again, nullptr);
        EXPECT_GT(again->pixelRect.width, 3);
    }
}

// A window dragged through many sizes changes the pixel size of every text; the default faces keep no
// more than the cap open, the text still draws at the size of the moment, and once the window rests the
// sizes it passed through close.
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
    EXPECT_EQ(Font::Default(false).OpenSizes(), Font::kMaxKeptSizes + 1);
    EXPECT_EQ(Font::Default(true).OpenSizes(), Font::kMaxKeptSizes + 1);
    EXPECT_LE(OpenFiles(), files + 2 * (Font::kMaxKeptSizes + 1));

    for (int i = 0; i <= Font::kIdleReleases; ++i) {
        device.coverage = 0;
        world.Step(1.0 / 60);
        EXPECT_GT(device.coverage, 20) << "the text drew after " << i << " frames at rest";
    }
    EXPECT_EQ(Font::Default(false).OpenSizes(), 1) << "only the size drawn at remains";
    EXPECT_EQ(Font::Default(true).OpenSizes(), 1);
    EXPECT_LE(OpenFiles(), files);
    world.RemoveSystem(&drawing);
}

}  // namespace

// The start-up screen as the program draws it, without a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/bitmap_io.h"
#include "run_program.h"

using Testing::RunProgram;
using Testing::TempDir;

namespace {

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Share of the pixels of a box (from the top-left corner, in fractions of the picture) that are mostly green.
float GreenShare(const Engine::Bitmap& b, float x0, float y0, float x1, float y1) {
    int green = 0, all = 0;
    for (int y = static_cast<int>(y0 * b.height()); y < static_cast<int>(y1 * b.height()); ++y)
        for (int x = static_cast<int>(x0 * b.width()); x < static_cast<int>(x1 * b.width()); ++x, ++all) {
            Engine::Color c = b.GetPixel(x, y);
            green += c.g > c.r + 0.25f && c.g > c.b ? 1 : 0;
        }
    return all ? static_cast<float>(green) / all : 0;
}

TEST(CurtainScreenTest, WithoutATapTheStartScreenShowsThePlayButton) {
    auto dir = TempDir("curtain");
    auto shot = dir / "curtain.png";
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "600", "--screenshot", shot.string(), "--data-dir",
                                         (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = r.Lines();
    EXPECT_EQ(Count(lines, "[Curtain] Opened"), 1) << r.output;
    EXPECT_EQ(Count(lines, "[Curtain] Closed"), 0) << "waiting for the tap";
    auto picture = Engine::LoadBitmapPng(shot);
    ASSERT_TRUE(picture) << r.output;
    // The play button sits below the centre (the canvas keeps 1080 x 1920 on the 540 x 960 picture);
    // the title area above it has no green at all.
    EXPECT_GT(GreenShare(*picture, 0.35f, 0.70f, 0.65f, 0.74f), 0.5f) << "green around the white caption";
    EXPECT_LT(GreenShare(*picture, 0.2f, 0.2f, 0.8f, 0.35f), 0.01f);
    // The social badges above it, blue, red and gold (sampled below their white glyphs).
    Engine::Color blue = picture->GetPixel(165, 578), red = picture->GetPixel(270, 578), gold = picture->GetPixel(375, 578);
    EXPECT_GT(blue.b, blue.r + 0.2f);
    EXPECT_GT(red.r, red.g + 0.3f);
    EXPECT_TRUE(gold.r > 0.6f && gold.g > 0.35f && gold.b < 0.35f);
    // Deep space around it.
    Engine::Color corner = picture->GetPixel(2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);
}

TEST(CurtainScreenTest, TheTapClosesTheCurtainAroundTheSecondTransition) {
    auto dir = TempDir("curtain_tap");
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--frames", "600", "--autotap", "--data-dir", dir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = r.Lines();
    auto second =
        std::find(lines.begin(), lines.end(), "[Director] Scenes transition. unload: , load: , fast: Core: True");
    ASSERT_NE(second, lines.end()) << r.output;
    EXPECT_NE(std::find(lines.begin(), second, "[AutoTap] Play"), second) << "the tap came first";
    auto opened = std::find(second, lines.end(), "[Curtain] Opened");
    auto completed = std::find(second, lines.end(), "[Director] Scenes transition completed");
    auto closed = std::find(second, lines.end(), "[Curtain] Closed");
    ASSERT_NE(closed, lines.end()) << r.output;
    EXPECT_LT(opened, completed) << "the bars were in before the game was set";
    EXPECT_LT(completed, closed) << "and swept out after";
    EXPECT_EQ(Count(lines, "[Curtain] Closed"), 1);
}

}  // namespace

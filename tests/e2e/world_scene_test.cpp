// The world viewer as a player starts it: headless on a layout of the command line, with its picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/bitmap_io.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(WorldScene, StartsOnTheLayoutAskedForAndDrawsTheMap) {
    fs::path dir = Testing::TempDir("world_scene");
    fs::path png = dir / "world.png";
    auto r = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--scene", "world", "--shuffle", "4", "--frames", "300",
                                                  "--data-dir", (dir / "data").string(), "--screenshot", png.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[WorldScene] Layout 4"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[NavMesh]"), std::string::npos) << "the layout loads without a word:\n" << r.output;
    auto picture = Engine::LoadBitmapPng(png);
    ASSERT_TRUE(picture);
    // Planets, belts, trails and stars: plenty of bright pixels over the dark sky.
    int bright = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            Engine::Color c = picture->GetPixel(x, y);
            bright += c.r + c.g + c.b > 1.2f;
        }
    EXPECT_GT(bright, 500);

    auto bad = Testing::RunProgram(VELORIN_BINARY, {"--headless", "--scene", "world", "--shuffle", "x"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--shuffle takes a layout number from 0 to 99"), std::string::npos) << bad.output;
    fs::remove_all(dir);
}

}  // namespace

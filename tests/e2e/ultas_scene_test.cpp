#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/bitmap_io.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// The ultas' scene through a whole round of its show, and its picture a little after the shock wave.
TEST(UltasScene, PlaysARoundOfEveryUltaWithoutAnErrorAndShowsTheShield) {
    fs::path dir = Testing::TempDir("ultas_scene");
    fs::path png = dir / "shot.png";
    Testing::ProgramResult round = Testing::RunProgram(
        VELORIN_BINARY, {"--headless", "--scene", "ultas", "--frames", "600", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(round.exitCode, 0) << round.output;
    for (const char* failure : {"No such family", "Not enough instances", "No sprite", "No pool", "[Core]"})
        EXPECT_EQ(round.output.find(failure), std::string::npos) << failure << "\n" << round.output;

    Testing::ProgramResult shot =
        Testing::RunProgram(VELORIN_BINARY, {"--headless", "--scene", "ultas", "--frames", "250", "--data-dir",
                                             (dir / "data").string(), "--screenshot", png.string()});
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    auto picture = Engine::LoadBitmapPng(png);
    fs::remove_all(dir);
    ASSERT_TRUE(picture);
    // The shield's rim: a blue ring about 98 pixels around the rocket, which stands at (270, 707) from the top.
    int blue = 0, around = 0;
    for (int y = 600; y < 815; ++y)
        for (int x = 160; x < 380; ++x) {
            float d = std::hypot(x - 270.0f, y - 707.0f);
            if (d < 88 || d > 108) continue;
            ++around;
            Engine::Color c = picture->GetPixel(x, y);
            blue += c.b > 0.6f && c.b > c.r + 0.2f;
        }
    EXPECT_GT(blue, around / 3) << blue << " of " << around;
}

}  // namespace

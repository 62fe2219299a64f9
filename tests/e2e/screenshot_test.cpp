#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "content/art/art.h"
#include "content/gallery_scene.h"
#include "engine/render/bitmap_io.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Engine::Bitmap;
using Engine::Color;

// Runs velorin headless with the arguments and loads the screenshot it wrote.
std::unique_ptr<Bitmap> Shoot(const std::string& args, const std::string& file) {
    fs::path dir = Testing::TempDir("shoot");
    fs::path png = dir / file;
    std::string cmd = std::string("'") + VELORIN_BINARY + "' --headless --data-dir '" + dir.string() + "' " + args +
                      " --screenshot '" + png.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    auto bitmap = Engine::LoadBitmapPng(png);
    fs::remove_all(dir);
    return bitmap;
}

float Difference(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

TEST(GalleryScreenshot, ShowsTheSpritesWhereTheCameraPutsThem) {
    auto shot = Shoot("--scene gallery --frames 60", "gallery.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);
    for (const Content::GalleryProbe& probe : Content::GalleryProbes({540, 960})) {
        auto sprite = Content::Art::Get("Planets", probe.sprite);
        ASSERT_TRUE(sprite);
        Color expected = sprite->texture->GetPixel(sprite->texture->width() / 2, sprite->texture->height() / 2);
        // The picture runs from the top row; the screen from the bottom.
        Color seen = shot->GetPixel(static_cast<int>(probe.screen.x), shot->height() - 1 - static_cast<int>(probe.screen.y));
        EXPECT_LT(Difference(seen, expected), 0.12f) << probe.sprite << " at " << probe.screen.x << ", " << probe.screen.y;
    }
    // Not a blank frame: many colours, and space stays dark in the corner.
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->height(); y += 4)
        for (int x = 0; x < shot->width(); x += 4) {
            Color c = shot->GetPixel(x, y);
            colours.insert(c.R8() >> 3 | (c.G8() >> 3) << 5 | (c.B8() >> 3) << 10);
        }
    EXPECT_GT(colours.size(), 500u);
    Color corner = shot->GetPixel(2, shot->height() / 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);
}

TEST(BoardsScreenshot, TheRatingOpensOnTheOwnRowInTheMiddleOfTheList) {
    auto shot = Shoot("--scene boards --seconds 3.5", "boards.png");
    ASSERT_TRUE(shot);
    // Down the rows' left edge: one band in the own row's colour, where the list's middle is (the list sits
    // 78 of 1920 canvas units below the screen's middle).
    std::vector<int> own;
    for (int y = 0; y < shot->height(); ++y) {
        Color c = shot->GetPixel(50, y);
        if (c.g > c.r + 0.2f && c.b > c.r + 0.2f) own.push_back(y);
    }
    ASSERT_GT(own.size(), 30u) << "the own row is highlighted";
    EXPECT_LT(own.back() - own.front(), 70) << "one row, not several";
    float middle = (own.front() + own.back()) / 2.0f;
    EXPECT_NEAR(middle, 480 + 78 / 2.0f, 30) << "rolled to the middle";
}

TEST(StartScreenScreenshot, ShowsThePlayButtonOnceLoaded) {
    // The canvas keeps 1080 x 1920: the button's centre (0, -420 from the middle) is 210 px below it.
    auto loading = Shoot("--frames 10", "loading.png");
    auto loaded = Shoot("--frames 400", "loaded.png");
    ASSERT_TRUE(loading && loaded);
    auto greenish = [](Color c) { return c.g > 0.5f && c.g > c.r + 0.2f; };
    Color before = loading->GetPixel(200, 480 + 210), after = loaded->GetPixel(200, 480 + 210);
    EXPECT_FALSE(greenish(before)) << "a spinner while loading, no button";
    EXPECT_TRUE(greenish(after)) << "the green play button";
}

// Whether the budget runs out or the player stops the game, the picture is of the frame it ended on.
TEST(StartScreenScreenshot, TheFrameTheRunEndsOnIsSavedHoweverItEnds) {
    auto dir = Testing::TempDir("ends");
    auto shot = dir / "shot.png";
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--screenshot", shot.string()};
    std::vector<std::string> budget = args;
    budget.insert(budget.end(), {"--seconds", "6"});
    auto r = Testing::RunProgram(VELORIN_BINARY, budget);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto picture = Engine::LoadBitmapPng(shot);
    ASSERT_TRUE(picture) << r.output;
    Color button = picture->GetPixel(200, 480 + 210);
    EXPECT_TRUE(button.g > 0.5f && button.g > button.r + 0.2f) << "the green play button";

    // Interrupted once the start screen is up, however long the start took on this machine: the picture
    // saved is the screen it showed, not an empty frame.
    fs::remove(shot);
    Testing::BackgroundProgram game(VELORIN_BINARY, args);
    ASSERT_TRUE(game.WaitForOutput("[Director] Scenes transition completed", 120)) << game.Stop().output;
    r = game.Stop();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    picture = Engine::LoadBitmapPng(shot);
    ASSERT_TRUE(picture) << r.output;
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height(); y += 16)
        for (int x = 0; x < picture->width(); x += 16) {
            Color c = picture->GetPixel(x, y);
            colours.insert(uint32_t(c.r * 15) << 8 | uint32_t(c.g * 15) << 4 | uint32_t(c.b * 15));
        }
    EXPECT_GT(colours.size(), 8u) << "the start screen, not a blank frame";
}

}  // namespace

// After the tap a run starts: the rocket flies where the camera follows it, near the middle of the screen.
TEST(RunScreenshot, TheRocketFliesInTheMiddleOfTheScreen) {
    auto shot = Shoot("--autotap --frames 300", "run.png");
    ASSERT_TRUE(shot);
    // The default skin: a white hull with red fins and nose, nowhere else on a dark map.
    int white = 0, red = 0;
    for (int y = shot->height() / 2 - 120; y < shot->height() / 2 + 120; ++y)
        for (int x = shot->width() / 2 - 100; x < shot->width() / 2 + 100; ++x) {
            Color c = shot->GetPixel(x, y);
            white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f ? 1 : 0;
            red += c.r > 0.75f && c.g < 0.4f && c.b < 0.45f ? 1 : 0;
        }
    EXPECT_GT(white, 20) << "the hull";
    EXPECT_GT(red, 20) << "the fins";
}

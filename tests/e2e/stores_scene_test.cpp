/*
 * Starts the game on its stores scene, lets an environment variable open one screen, and checks
 * both the log and a screenshot taken by the run. RunStores does the whole round and returns the
 * result with the decoded picture; the tests then compare pixels with expected colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/bitmap_io.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Engine::Color;

// picture can be null when no screenshot could be loaded, so the tests assert it before reading
// pixels.
struct Shot {
    Testing::ProgramResult run;
    std::unique_ptr<Engine::Bitmap> picture;
};

// The stores scene, headless, opening one screen by itself, with the development switches given.
Shot RunStores(const std::string& open, int frames, std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
    fs::path dir = Testing::TempDir("stores_" + open);
    fs::path png = dir / "shot.png";
    Testing::RunOptions options;
    options.environment = std::move(env);
    options.environment.push_back({"VELORIN_STORES_OPEN", open});
    Shot shot;
    shot.run = Testing::RunProgram(VELORIN_BINARY,
                                   {"--headless", "--scene", "stores", "--frames", std::to_string(frames), "--data-dir",
                                    (dir / "data").string(), "--screenshot", png.string()},
                                   options);
    shot.picture = Engine::LoadBitmapPng(png);
    // The picture is already in memory here, so the directory can go whatever the outcome of the
    // run.
    fs::remove_all(dir);
    return shot;
}

// Each channel may differ by less than 0.1, about 25 steps of 255.
bool Near(Color c, Color expected) {
    return std::fabs(c.r - expected.r) < 0.1f && std::fabs(c.g - expected.g) < 0.1f && std::fabs(c.b - expected.b) < 0.1f;
}

TEST(StoresScene, ShowsARewardedAdvertOverTheScene) {
    Shot shot = RunStores("advert", 480);
    ASSERT_EQ(shot.run.exitCode, 0) << shot.run.output;
    EXPECT_NE(shot.run.output.find("[Ads] Showing the Rewarded advert \"emb-rewarded-test\""), std::string::npos)
        << shot.run.output;
    ASSERT_TRUE(shot.picture);
    // The advert's yellow "Test Ad" mark at the top left of the 540 x 960 picture.
    int yellow = 0;
    // The area is 110 by 30 pixels, 3300 in all, so more than 1500 asks for a little under half of
    // it to be yellow.
    for (int y = 20; y < 50; ++y)
        for (int x = 20; x < 130; ++x) yellow += Near(shot.picture->GetPixel(x, y), Color::FromBytes(255, 204, 0));
    EXPECT_GT(yellow, 1500);
}

TEST(StoresScene, ShowsThePaymentSheetAndTheSwitchesAreChecked) {
    // "sometimes" is deliberately not an accepted value: the run must report it and still finish
    // with exit code 0.
    Shot shot = RunStores("purchase", 150, {{"VELORIN_STORE", "decline"}, {"VELORIN_ADS", "sometimes"}});
    ASSERT_EQ(shot.run.exitCode, 0) << shot.run.output;
    EXPECT_NE(shot.run.output.find("[Store] Paying for \"gems5000\" $4.99"), std::string::npos) << shot.run.output;
    EXPECT_NE(shot.run.output.find("[App] VELORIN_ADS=\"sometimes\" is not one of"), std::string::npos);
    ASSERT_TRUE(shot.picture);
    EXPECT_TRUE(Near(shot.picture->GetPixel(270, 640), Color::FromBytes(246, 247, 250))) << "the light sheet";
}

}  // namespace

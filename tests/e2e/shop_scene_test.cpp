// The shop development scene run by the built game, headless: its tour through the stores, and one
// screen opened by itself for a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/bitmap_io.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(ShopScene, ToursTheShopPaysForAPackWearsASkinAndPaysAnAdvertsGems) {
    fs::path dir = Testing::TempDir("shop_scene_tour");
    Testing::ProgramResult run = Testing::RunProgram(
        VELORIN_BINARY,
        {"--headless", "--scene", "shop", "--seconds", "45", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // In this order, each once.
    size_t at = 0;
    for (const char* line :
         {"[Purchaser] Purchasing product asychronously: 'gems5000'", "[Store] Paid \"gems5000\"",
          "earn_virtual_currency value=5000", "is complete", "[Analytics] OpenSalePopup",
          "[Analytics] BuyOffer id=24", "[Analytics] EquipOffer id=24", "[Advertiser] Rewarded_OnAdRewarded",
          "[WatchAds] CountToGive: 30", "earn_virtual_currency value=30"}) {
        size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
        at = found + 1;
    }
    // Every picture, state and price the screens ask for is there.
    for (const char* missing : {"No sprite", "No such state", "[Purchaser] No price", "No such family"})
        EXPECT_EQ(run.output.find(missing), std::string::npos) << missing << "\n" << run.output;
    EXPECT_NE(Testing::ReadAll(dir / "data" / "purchases.json").find("\"complete\""), std::string::npos);
    fs::remove_all(dir);
}

TEST(ShopScene, OpensTheSaleForAPicture) {
    fs::path dir = Testing::TempDir("shop_scene_sale");
    fs::path png = dir / "sale.png";
    Testing::RunOptions options;
    options.environment = {{"VELORIN_SHOP_OPEN", "sale"}};
    Testing::ProgramResult run =
        Testing::RunProgram(VELORIN_BINARY,
                            {"--headless", "--scene", "shop", "--seconds", "2.5", "--data-dir",
                             (dir / "data").string(), "--screenshot", png.string()},
                            options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto picture = Engine::LoadBitmapPng(png);
    ASSERT_TRUE(picture);
    // The pack's green price in the middle of the 540 x 960 picture.
    int green = 0;
    for (int y = 500; y < 560; ++y)
        for (int x = 250; x < 400; ++x) {
            Engine::Color c = picture->GetPixel(x, y);
            green += c.g > 0.6f && c.r < 0.4f && c.b < 0.75f;
        }
    EXPECT_GT(green, 2000);
    fs::remove_all(dir);
}

}  // namespace

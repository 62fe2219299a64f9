// The shop played by script in the built game, headless, on the embedded store and advertising network:
// a pack of 5000 gems bought in the shop and again in the sale, free gems for a rewarded advert watched
// to its end, a skin bought with them and worn; the saved profile holds each, once, and the store's
// receipts are complete.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scripted_play.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Prices come from the balance file in the source tree, so the sums below follow a change of
// balance. A missing or broken file gives a discarded value, which the test must check before it
// indexes.
json ShippedBalance() {
    std::ifstream in(fs::path(VELORIN_SOURCE_DIR) / "assets/balance/balance.json");
    return json::parse(in, nullptr, false);
}

// The balance must hold "offers", because indexing a const json object never adds a key. An
// unknown id records a failure and counts as 0, so the test still runs to its end.
int PriceOf(const json& balance, int offer) {
    for (const json& o : balance["offers"])
        if (o["id"] == offer) return o["p"];
    ADD_FAILURE() << "no offer " << offer;
    return 0;
}

TEST(ShopScriptTest, APackIsPaidAnAdvertWatchedToItsEndPaysAndABoughtSkinIsWornAllSaved) {
    fs::path dir = Testing::TempDir("shop_script");
    // A short first play creates the profile, so the starting gems and skins are read from a real
    // save instead of being assumed. The long play below uses the same folder and carries on from
    // it.
    Testing::Played made = Testing::PlayScript(dir, "wait 3\nexpect-log \"[Player] New player\"\n");
    ASSERT_EQ(made.result.exitCode, 0) << made.result.output;
    const json before = Testing::SavedProfile(dir / "data")["playerData"];
    const json balance = ShippedBalance();
    ASSERT_FALSE(balance.is_discarded());
    // The same amount is used for the expected log lines and for the final sum of gems.
    const int advertGems = balance["store"][0]["c"];

    Testing::Played p = Testing::PlayScript(dir,
        "wait 4\n"
        "tap PlayButton\n"
        "wait 3\n"
        "open Pause                  # holds the run\n"
        "wait 1\n"
        "open Shop\n"
        "wait 2\n"
        "tap-text 5000               # the pack\n"
        "wait 1.5\n"
        "tap Confirm                 # the store's payment sheet\n"
        "wait 4\n"
        "press Escape\n"
        "release Escape\n"
        "wait 1.5\n"
        "open Sale                   # the same pack again, with the shop made and listening\n"
        "wait 3\n"
        "tap Pack\n"
        "wait 1.5\n"
        "tap Confirm\n"
        "wait 4\n"
        "open Shop\n"
        "wait 2\n"
        "tap FreeGems\n"
        "wait 2\n"
        "tap Watch\n"
        "wait 16                     # the advert plays to its end\n"
        "tap Close\n"
        "wait 3\n"
        "open BuyOffer               # the first skin not owned yet\n"
        "wait 2\n"
        "tap Action                  # bought with gems and worn\n"
        "wait 2\n");
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
    const std::string& out = p.result.output;
    const std::string advert = std::to_string(advertGems);
    const std::vector<std::string> inOrder = {"[Purchaser] Purchasing product asychronously: 'gems5000'",
                                              "[Store] Paid \"gems5000\"",
                                              "[Analytics] earn_virtual_currency value=5000",
                                              "[Store] The purchase",
                                              "is complete",
                                              "[Analytics] BuyGems_Success count=5000",
                                              "[Analytics] earn_virtual_currency value=5000",
                                              "[Advertiser] Rewarded_OnAdRewarded",
                                              "[WatchAds] CountToGive: " + advert,
                                              // The advert's gems fly to the run's gem counter once it is closed.
                                              "[Advertiser] Rewarded_OnAdClosed",
                                              "[Analytics] earn_virtual_currency value=" + advert,
                                              "[Analytics] BuyOffer id=",
                                              "[Analytics] EquipOffer id="};
    size_t at = 0;
    // Each search starts just after the previous match. Other output may lie between, but an entry
    // listed twice, like the earning of 5000, needs two separate prints.
    for (const std::string& line : inOrder) {
        size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << out;
        at = found + 1;
    }
    EXPECT_NE(out.find("[Advertiser] Rewarded_OnAdClosed"), std::string::npos) << out;
    size_t paid = 0;
    // The ordered search would not notice a third payout, so every occurrence is counted as well.
    for (size_t i = out.find("earn_virtual_currency value=5000"); i != std::string::npos;
         i = out.find("earn_virtual_currency value=5000", i + 1))
        ++paid;
    EXPECT_EQ(paid, 2u) << "each pack paid out once, by the screen it was bought on";
    // The prefix was already found by the ordered search, so find cannot miss here. The offset
    // points at the first digit of the id, and stoi stops at the first character that is no digit.
    const size_t bought = out.find("[Analytics] BuyOffer id=") + std::string("[Analytics] BuyOffer id=").size();
    const int skin = std::stoi(out.substr(bought));
    EXPECT_GE(skin, 20) << "a skin, not a trail";

    const json after = Testing::SavedProfile(dir / "data")["playerData"];
    // Two packs and one advert come in and one skin goes out. From 0 gems, with an advert of 30
    // and a skin at 500, the save must hold 10000 + 30 - 500 = 9530.
    EXPECT_EQ(after["g"].get<int>(), before["g"].get<int>() + 2 * 5000 + advertGems - PriceOf(balance, skin));
    // Both strings hold one character per offer, whose code is the id itself: offer 24 is the
    // character 0x18.
    const std::string owned = after["b"], worn = after["e"];
    EXPECT_NE(owned.find(static_cast<char>(skin)), std::string::npos) << "bought";
    EXPECT_EQ(before["b"].get<std::string>().find(static_cast<char>(skin)), std::string::npos) << "not before";
    // The comparison is exact, so any further character, such as a second skin, would fail it.
    EXPECT_EQ(worn, std::string("\x01") + static_cast<char>(skin)) << "the skin worn with the trail kept";
    const std::string receipts = Testing::ReadAll(dir / "data" / "purchases.json");
    EXPECT_NE(receipts.find("\"complete\""), std::string::npos) << receipts;
    // One complete receipt could hide another left open, so no pending one may remain either.
    EXPECT_EQ(receipts.find("\"pending\""), std::string::npos) << receipts;

    // Started again: nothing is paid out a second time.
    Testing::Played again = Testing::PlayScript(dir, "wait 4\nexpect-log \"[Purchaser] OnInitialized: PASS\"\n");
    ASSERT_EQ(again.result.exitCode, 0) << again.result.output;
    EXPECT_EQ(again.result.output.find("earn_virtual_currency"), std::string::npos) << again.result.output;
    // The log shows that no payout was reported, and the unchanged gems that none was made
    // silently.
    EXPECT_EQ(Testing::SavedProfile(dir / "data")["playerData"]["g"], after["g"]);
    // A failed ASSERT returns before this point, so the folder then stays on disk and can be
    // looked at.
    fs::remove_all(dir);
}

}  // namespace

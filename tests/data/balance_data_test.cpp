/*
 * Checks the shipped tuning tree, parsed from its JSON source, for missing records, unplayable
 * values and a match with the enciphered asset, and tries the JSON reader and writer on small
 * trees. Shipped parses the source afresh on each call, so no test sees another's changes. Numbers
 * checks the lists that the tree holds as comma-separated strings.
 */
#include "game/data/balance_data.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "data_support.h"
#include "game/progress/crypto.h"

namespace {

using namespace Velorin::Data;

// A parse failure is reported with EXPECT because gtest's ASSERT macros need a void function, so
// the caller goes on with whatever the tree holds.
BalanceData Shipped() {
    BalanceData tree;
    std::string error;
    EXPECT_TRUE(FromJson(Testing::ReadAll(VELORIN_SOURCE_DIR "/assets/balance/balance.json"), tree, error)) << error;
    return tree;
}

// The numbers of a comma-separated list, or none when one of them is not a number.
std::optional<std::vector<double>> Numbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    std::string part;
    // Empty text never enters the loop and gives an empty list, not none.
    while (std::getline(in, part, ',')) {
        // stod stops at the first character it cannot use and puts the length read in used: "1.5x"
        // gives 3 against a size of 4 and is refused. An empty part, as in "1,,2", makes stod
        // throw.
        size_t used = 0;
        try {
            out.push_back(std::stod(part, &used));
        } catch (...) {
            return std::nullopt;
        }
        if (used != part.size()) return std::nullopt;
    }
    return out;
}

TEST(BalanceDataTest, TheShippedTuningHasEveryRecord) {
    BalanceData b = Shipped();
    ASSERT_TRUE(b.lifes && b.rating && b.rocket && b.ufo && b.ufo->shoot && b.ultaSpeed && b.damage && b.sale &&
                b.levelUp && b.fixedDelta && b.optimization && b.syringe && b.rains && b.rotations && b.stick);
    ASSERT_TRUE(b.rains->meteors && b.rains->kits);
    const auto& m = *b.rains->meteors;
    const auto& k = *b.rains->kits;
    // The nine rains are listed by hand, so a rain added to the tree is checked only once it is
    // added here too.
    const std::optional<RainData>* rains[] = {&m.comet,     &m.meteor, &m.lightning,  &k.bullet, &k.shockwave,
                                               &k.forsage, &k.shield, &k.slowMotion, &k.med};
    for (auto* rain : rains) {
        ASSERT_TRUE(*rain);
        const RainData& r = **rain;
        // value_or turns an unreadable list into an empty one, which then fails as size 0 with the
        // raw text printed.
        EXPECT_EQ(Numbers(r.count).value_or(std::vector<double>{}).size(), 2u) << r.count;
        EXPECT_EQ(Numbers(r.delay).value_or(std::vector<double>{}).size(), 2u) << r.delay;
        EXPECT_EQ(Numbers(r.velocity).value_or(std::vector<double>{}).size(), 4u) << r.velocity;
        EXPECT_EQ(Numbers(r.angle).value_or(std::vector<double>{}).size(), 4u) << r.angle;
        EXPECT_GT(r.range, 0);
    }
    EXPECT_EQ(Numbers(b.ufo->shoot->timeInterval).value_or(std::vector<double>{}).size(), 2u);
    EXPECT_EQ(Numbers(b.ufo->shoot->vangaTime).value_or(std::vector<double>{}).size(), 2u);
}

TEST(BalanceDataTest, TheShippedTuningIsPlayable) {
    BalanceData b = Shipped();
    std::set<int32_t> skins, trails;
    for (const OfferData& o : b.offers) {
        // Id 20 lies in neither range and fails. The sets hold an id once and in order, so
        // duplicates do not count towards the minimums and begin() is the lowest id.
        if (o.id >= 21 && o.id <= 59) {
            skins.insert(o.id);
            EXPECT_TRUE(o.prms) << "skin " << o.id << " has multipliers";
        } else if (o.id >= 1 && o.id <= 19) {
            trails.insert(o.id);
        } else {
            ADD_FAILURE() << "offer id " << o.id << " is neither a trail nor a skin";
        }
    }
    EXPECT_GE(skins.size(), 8u);
    EXPECT_EQ(*skins.begin(), 21);
    EXPECT_GE(trails.size(), 4u);
    EXPECT_EQ(*trails.begin(), 1);
    for (const OfferData& o : b.offers)
        if (o.id == 1 || o.id == 21) EXPECT_EQ(o.price, 0) << "the default trail and skin are free";
    bool pack5000 = false;
    for (auto& s : b.shop) pack5000 |= s.id == "gems5000" && s.gems == 5000;
    EXPECT_TRUE(pack5000);
    bool store1 = false;
    for (auto& s : b.store) store1 |= s.id == 1 && s.count > 0;
    EXPECT_TRUE(store1);
    EXPECT_GE(b.calendar.size(), 2u);
    ASSERT_GE(b.reminderTimes.size(), 2u);
    // The loop starts at 1, so the first entry is exempt from the 0 to 23 range.
    for (size_t i = 1; i < b.reminderTimes.size(); ++i) EXPECT_TRUE(b.reminderTimes[i] >= 0 && b.reminderTimes[i] <= 23);
    EXPECT_GE(b.levelUp->delta, 1);
    EXPECT_GE(b.levelUp->coef, 1);
    EXPECT_GE(b.levelUp->rank, 1);
    EXPECT_GE(b.bunchesCount, 1) << "with no bunches an emptied map stops the run clock";
    EXPECT_GT(b.rateInterval, 0);
    EXPECT_GT(b.nicknameInterval, 0);
    // The layout follows from the total score in steps of this interval, so it has to be positive.
    EXPECT_GT(b.shuffleInterval, 0);
    EXPECT_GT(b.lifes->max, 0);
    EXPECT_LT(b.fixedDelta->minDelta, b.fixedDelta->maxDelta);
    EXPECT_LT(b.fixedDelta->minFps, b.fixedDelta->maxFps);
    // The UFO comes after the first meteors and after bullet kits start to arrive.
    EXPECT_GT(b.ufo->score, b.rains->meteors->meteor->score);
    EXPECT_LT(b.rains->kits->bullet->score, b.ufo->score);
}

TEST(BalanceDataTest, ATreeSurvivesARoundTrip) {
    BalanceData b = Shipped();
    std::string json = ToJson(b);
    BalanceData back;
    std::string error;
    ASSERT_TRUE(FromJson(json, back, error)) << error;
    // Comparing texts covers every field ToJson writes; a field it left out would be absent from
    // both, so two values are also compared directly.
    EXPECT_EQ(ToJson(back), json);
    EXPECT_EQ(back.offers.size(), b.offers.size());
    EXPECT_EQ(back.rains->kits->med->velocity, b.rains->kits->med->velocity);
}

TEST(BalanceDataTest, MissingKeysGiveTheDocumentedDefaultsAndExtraKeysAreAccepted) {
    BalanceData b;
    std::string error;
    // An absent record stays empty, while a present but incomplete one, such as "rating": {}, is
    // created with defaults. A null counts as absent, so leaderboardSize falls back to 50.
    ASSERT_TRUE(FromJson(R"({"lifes": {"m": 3}, "rating": {}, "leaderboardSize": null, "future": {"x": [1, 2]},
                             "offers": [{"id": 21, "new": true}]})",
                         b, error))
        << error;
    EXPECT_FALSE(b.levelUp);
    EXPECT_FALSE(b.rocket);
    EXPECT_EQ(b.leaderboardSize, 50);
    EXPECT_EQ(b.playerDelay, 5);
    EXPECT_EQ(b.lifes->penaltyTime, 4);
    EXPECT_EQ(b.rating->size, 50);
    EXPECT_EQ(b.rating->delay, 5);
    ASSERT_EQ(b.offers.size(), 1u);
    EXPECT_FALSE(b.offers[0].prms);
}

TEST(BalanceDataTest, AWrongTypeDeepInTheTreeNamesItsPlace) {
    BalanceData b;
    std::string error;
    EXPECT_FALSE(FromJson(R"({"rains": {"kits": {"med": {"s": "ten"}}}})", b, error));
    // The place is given as the dotted path of JSON keys, not of C++ field names.
    EXPECT_EQ(error, R"("rains.kits.med.s" is not a 32-bit whole number)");
}

TEST(BalanceDataTest, TheShippedAssetIsTheSourceEnciphered) {
    std::string asset = Testing::ReadAll(VELORIN_SHIPPED_BALANCE);
    ASSERT_FALSE(asset.empty());
    auto text = Testing::BuildCrypto().AESDecryption(asset);
    ASSERT_TRUE(text);
    // The match is byte for byte, so even a change of spacing in balance.json needs the asset
    // enciphered again.
    EXPECT_EQ(*text, Testing::ReadAll(VELORIN_SOURCE_DIR "/assets/balance/balance.json"));
}

}  // namespace

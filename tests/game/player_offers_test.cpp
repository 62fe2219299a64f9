// Offers owned and equipped: one code unit per id, one trail (below 20) and one skin (above 20) equipped.
#include <gtest/gtest.h>

#include "game/progress/player.h"
#include "player_fixture.h"

namespace {

using Testing::Ids;
using Testing::PlayerWorld;

// The three events are logged apart, from after the launch on, so the order between different
// events is not checked.
class PlayerOffersTest : public ::testing::Test {
protected:
    PlayerOffersTest() {
        player = w.MakePlayer();
        player->Bought.Subscribe([this](int64_t id) { bought.push_back(id); });
        player->Equiped.Subscribe([this](int64_t id) { equiped.push_back(id); });
        player->GemsChanged.Subscribe([this](int64_t gems) { gemsEvents.push_back(gems); });
    }
    PlayerWorld w;
    Velorin::Player* player = nullptr;
    std::vector<int64_t> bought, equiped, gemsEvents;
};

TEST_F(PlayerOffersTest, ANewPlayerOwnsTheStarterOffersAndWearsTheFirstTrailAndSkin) {
    auto data = player->GetData();
    EXPECT_EQ(Ids(data->bought), (std::vector<int>{1, 21, 22, 25}));
    EXPECT_EQ(Ids(data->equiped), (std::vector<int>{1, 21}));
    EXPECT_EQ(player->GetSkinId(), 21);
    EXPECT_EQ(player->GetTrailId(), 1);
    EXPECT_TRUE(player->IsBought(22));
    EXPECT_FALSE(player->IsBought(3));
    EXPECT_TRUE(player->IsEquiped(21));
    EXPECT_FALSE(player->IsEquiped(22));
}

// Each step builds on the one before: from {1, 21}, equipping 3 drops trail 1 and appends 3,
// giving {21, 3}; 24 then drops skin 21 and leaves {3, 24}.
TEST_F(PlayerOffersTest, EquippingReplacesTheOfferOfTheSameClassAndGoesLast) {
    struct Step {
        int id;
        std::vector<int> after;
    } steps[] = {
        {3, {21, 3}},
        {24, {3, 24}},
        {24, {3, 24}},  // again: the same offer replaces itself
        {2, {24, 2}},
        {20, {24, 2, 20}},  // 20 is of neither class and replaces nothing
    };
    for (const Step& s : steps) {
        player->Equip(s.id);
        EXPECT_EQ(Ids(player->GetData()->equiped), s.after) << "after equipping " << s.id;
    }
    EXPECT_EQ(equiped.back(), 20);
    // 20 is last in the list, yet it counts as neither skin nor trail, so both getters pass over
    // it.
    EXPECT_EQ(player->GetSkinId(), 24);
    EXPECT_EQ(player->GetTrailId(), 2);
}

TEST_F(PlayerOffersTest, BuyingTakesTheGemsOnlyWhenThereAreEnough) {
    // This is the live record: gems set here are what Buy checks, and writing them directly raises
    // no GemsChanged.
    auto data = player->GetData();
    data->gems = 100;
    bought.clear();
    // Bought is raised even for a refused purchase, so a listener has to ask IsBought to learn
    // whether the offer is owned.
    player->Buy(3, 150);
    EXPECT_EQ(data->gems, 100);
    EXPECT_FALSE(player->IsBought(3));
    EXPECT_TRUE(gemsEvents.empty());
    EXPECT_EQ(bought, (std::vector<int64_t>{3})) << "too few gems still tells the buyer";

    player->Buy(3, 60);
    EXPECT_EQ(data->gems, 40);
    EXPECT_TRUE(player->IsBought(3));
    // The event carries the new balance, 100 - 60 = 40, and not the price.
    EXPECT_EQ(gemsEvents, (std::vector<int64_t>{40}));
    player->Buy(3, 0);
    EXPECT_EQ(Ids(data->bought), (std::vector<int>{1, 21, 22, 25, 3})) << "owned once";
    EXPECT_EQ(gemsEvents.size(), 1u) << "a free offer changes no balance";
}

TEST_F(PlayerOffersTest, ARecordWithoutOffersOwnsAndWearsNothing) {
    // The file has to be there before the second player wakes, and it replaces whatever the
    // fixture's first player may have left. The JSON has no offer fields, and the starter offers
    // are not filled in for them.
    w.WriteProfile(R"({"playerData":{"a":"4","n":"Vega123","co":"DE","cmpt":true}})");
    Velorin::Player* old = w.MakePlayer();
    ASSERT_TRUE(old->GetData());
    EXPECT_EQ(old->GetData()->nickname, "Vega123") << "the record was restored, not replaced";
    // -1 means that nothing of that class is equipped.
    EXPECT_EQ(old->GetSkinId(), -1);
    EXPECT_EQ(old->GetTrailId(), -1);
    EXPECT_FALSE(old->IsBought(1));
    EXPECT_FALSE(old->IsEquiped(1));
    // Equipping has to work from a missing list too, and leaves just the new id in it.
    old->Equip(22);
    EXPECT_EQ(Ids(old->GetData()->equiped), (std::vector<int>{22}));
}

}  // namespace

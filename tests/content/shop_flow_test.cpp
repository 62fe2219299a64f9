// A player's session through the stores, end to end: a run's gems doubled by an advert, a pack of gems
// bought in the shop and a skin bought and worn, all tapped through, then the files read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "framework/button.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "game/data/player_profile.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/buy_offer_popup.h"
#include "game/monetization/gem_payout.h"
#include "game/monetization/offer_item.h"
#include "game/monetization/rewarded_gems.h"
#include "game/monetization/shop_item.h"
#include "game/monetization/shop_popup.h"
#include "game/progress/player.h"
#include "platform/ads/advert_screen.h"
#include "platform/purchases/purchase_screen.h"
#include "shop_fixture.h"

namespace {

TEST(ShopFlow, ARewardDoubledAPackBoughtAndASkinWornAreAllSaved) {
    Testing::ShopWorld shop;
    Content::ShopStage& stage = shop.stage;
    Velorin::Player& player = *stage.player;
    ASSERT_EQ(player.GetData()->gems, 0) << "a new player";

    // The result popup's gems: the run's 7, then 7 more for an advert watched to its end.
    Velorin::PayOutGems(stage.gems, player, 7, 0.8f, stage.hud, 1);
    shop.Seconds(2);
    int multiplier = 2;
    ASSERT_TRUE(Velorin::WatchAdvertForMoreGems(player, stage.advertiser, stage.messages, stage.gems,
                                                stage.hud, 7, [&] { ++multiplier; }));
    shop.Seconds(shop.ads.options().rewardedSeconds + 0.5);
    ASSERT_TRUE(shop.ads.screen());
    shop.Tap(shop.ads.screen()->closeControl());
    shop.Seconds(2);
    EXPECT_EQ(multiplier, 3);
    EXPECT_EQ(player.GetData()->gems, 14);
    EXPECT_TRUE(shop.log.Contains("[Analytics] WatchRewardedAds"));

    // The shop's pack, paid on the store's sheet.
    auto* popup = shop.Show<Velorin::ShopPopup>("Shop");
    shop.Tap(dynamic_cast<Velorin::ShopItem*>(popup->items->GetAt(0))->button.Get());
    ASSERT_TRUE(shop.store->screen());
    shop.Tap(shop.store->screen()->confirmControl());
    shop.Seconds(3);
    EXPECT_EQ(player.GetData()->gems, 5014);
    shop.Tap(shop.Control(popup, "Back"));
    shop.Seconds(0.8);

    // A skin from the offer popup: tried on, then bought and worn with the action button.
    auto* offer = stage.popups->Get<Velorin::BuyOfferPopup>("BuyOffer");
    offer->Init({24, 400, 2, false, {}});
    shop.Seconds(0.8);
    shop.Tap(offer->Item()->button.Get());
    shop.Tap(offer->actionButton);
    shop.Tap(shop.Control(offer, "Back"));
    shop.Seconds(0.8);

    // What a new start would read.
    Velorin::PlayerProfile saved;
    std::string error;
    ASSERT_TRUE(Velorin::FromJson(shop.w.ProfileJson(), saved, error)) << error;
    ASSERT_TRUE(saved.playerData);
    EXPECT_EQ(saved.playerData->gems, 4614);
    EXPECT_EQ(Testing::Ids(saved.playerData->bought), (std::vector<int>{1, 21, 22, 25, 24}));
    EXPECT_EQ(Testing::Ids(saved.playerData->equiped), (std::vector<int>{1, 24}));
    EXPECT_NE(shop.Receipts().find("\"complete\""), std::string::npos);
    EXPECT_EQ(shop.Receipts().find("\"pending\""), std::string::npos);
    for (const char* line : {"[Analytics] BuyOffer id=24", "[Analytics] EquipOffer id=24"})
        EXPECT_TRUE(shop.log.Contains(line)) << line;

    shop.Restart();
    EXPECT_EQ(shop.stage.player->GetData()->gems, 4614) << "nothing delivered again";
    EXPECT_EQ(shop.stage.player->GetSkinId(), 24);
}

}  // namespace

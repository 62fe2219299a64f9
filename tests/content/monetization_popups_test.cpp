// The shop, the sale, gems for an advert, one offer and the rate and update dialogs, tapped through as a
// player would on the embedded store and advertising network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/button.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_profile.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/buy_offer_popup.h"
#include "game/monetization/offer_item.h"
#include "game/monetization/purchaser.h"
#include "game/monetization/rate_popup.h"
#include "game/monetization/sale_popup.h"
#include "game/monetization/shop_item.h"
#include "game/monetization/shop_popup.h"
#include "game/monetization/watch_ads_popup.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "game/screens/gems_effect.h"
#include "platform/ads/advert_screen.h"
#include "platform/purchases/purchase_screen.h"
#include "platform/store_prompts/store_prompts.h"
#include "shop_fixture.h"

namespace {

using Framework::PopupGear;
using Result = PopupGear::Result;
using Stage = PopupGear::Stage;

// The tests tap through a ShopWorld and then compare Gems(), the count in the live profile, with
// SavedGems(), the count that was stored. Payments take time, so each step is followed by enough
// simulated seconds for the store, the animation or the advert.
class MonetizationPopups : public ::testing::Test {
protected:
    // The options go straight into the ShopWorld as it is constructed, so a fixture for another
    // kind of store derives from this one and passes its own.
    explicit MonetizationPopups(Platform::EmbeddedStoreOptions options = {}) : shop(options) {}

    Velorin::Player& player() { return *shop.stage.player; }
    int64_t Gems() { return player().GetData()->gems; }
    // Confirms the payment sheet that is open and waits for the store's answer.
    void Pay(bool confirm = true) {
        Platform::PurchaseScreen* sheet = shop.store->screen();
        // A failed ASSERT leaves Pay but not the test that called it, which then goes on with
        // nothing paid.
        ASSERT_TRUE(sheet) << "the payment sheet is open";
        shop.Tap(confirm ? sheet->confirmControl() : sheet->cancelControl());
        shop.Seconds(0.6);
    }
    // Gives null if the cell at this index is not a ShopItem. The tests use the result unchecked,
    // so they need the shop to hold such cells.
    Velorin::ShopItem* Pack(Velorin::ShopPopup* popup, int i) {
        return dynamic_cast<Velorin::ShopItem*>(popup->items->GetAt(i));
    }

    Testing::ShopWorld shop;
};

TEST_F(MonetizationPopups, TheShopListsThePacksAtTheStoresPricesAndAPackFliesAndIsCreditedOnce) {
    auto* popup = shop.Show<Velorin::ShopPopup>("Shop");
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->items->Count(), 1) << "the shipped balance's one pack";
    Velorin::ShopItem* pack = Pack(popup, 0);
    EXPECT_EQ(pack->gemsLabel->text, "5000<sprite=\"Gem\" index=0>");
    EXPECT_EQ(pack->priceLabel->text, "$4.99");
    EXPECT_EQ(pack->gemsIcon->sprite, pack->sprites[0]);
    EXPECT_TRUE(popup->removeAdsGo->activeSelf());
    EXPECT_EQ(popup->removeAdsPrice->text, "$2.99");

    // Taken before the tap, so the checks below measure only what the purchase adds.
    int64_t before = Gems();
    shop.Tap(pack->button.Get());
    Pay();
    EXPECT_TRUE(shop.log.Contains("[Purchaser] ProcessPurchase: PASS. Product: 'gems5000'"));
    // With the wait inside Pay this is 1.2 s after confirming: the store has answered, but the
    // gems are still flying and the count has not changed.
    shop.Seconds(0.6);
    EXPECT_GT(shop.stage.gems->gemsEffect->Flying(), 0) << "the gems are in the air";
    EXPECT_EQ(Gems(), before) << "added when they arrive";
    // The receipt stays pending until the gems are credited. That is what lets a purchase be
    // delivered again if the game stops in between.
    EXPECT_NE(shop.Receipts().find("\"pending\""), std::string::npos);
    shop.Seconds(2);
    // The live profile, the saved profile and the counter on the screen must agree, and the
    // receipt must have moved to complete.
    EXPECT_EQ(Gems(), before + 5000);
    EXPECT_EQ(shop.SavedGems(), before + 5000);
    EXPECT_EQ(shop.stage.gems->Count(), before + 5000);
    EXPECT_NE(shop.Receipts().find("\"complete\""), std::string::npos) << "confirmed once credited";
    EXPECT_EQ(shop.log.Count("earn_virtual_currency value=5000"), 1);
}

// The shop and the sale both listen to the purchaser, so one purchase is heard twice. The balance
// and the log counts of exactly 1 show that just one of them pays.
TEST_F(MonetizationPopups, WithTheShopAndTheSaleBothOutAPurchaseIsCreditedOnce) {
    // The sale is shown and closed once before the shop comes out, so it has already subscribed
    // when it is shown again on top.
    auto* sale = shop.Show<Velorin::SalePopup>("Sale");
    sale->Gear->Close(true);
    shop.Seconds(0.8);  // both have heard the purchaser since they were first shown
    shop.Show<Velorin::ShopPopup>("Shop");
    sale = shop.Show<Velorin::SalePopup>("Sale");
    int64_t before = Gems();
    shop.Tap(sale->shopItem->button.Get());
    EXPECT_TRUE(shop.log.Contains("[Analytics] BuyGems count=5000"));
    Pay();
    shop.Seconds(3);
    EXPECT_EQ(Gems(), before + 5000);
    EXPECT_EQ(shop.log.Count("earn_virtual_currency value=5000"), 1);
    EXPECT_EQ(shop.log.Count("[Analytics] BuyGems_Success count=5000"), 1);
    EXPECT_EQ(sale->Gear->GetResult(), Result::Agree);
    EXPECT_FALSE(shop.stage.popups->IsGot("Sale")) << "the sale closes once paid";
    EXPECT_TRUE(shop.stage.popups->IsGot("Shop"));
}

TEST_F(MonetizationPopups, AStopDuringTheFlightLosesNothingAndCreditsNothingTwice) {
    auto* popup = shop.Show<Velorin::ShopPopup>("Shop");
    int64_t before = Gems();
    shop.Tap(Pack(popup, 0)->button.Get());
    Pay();
    // 0.6 s in Pay and 0.7 s here make 1.3 s, still before the gems land, which the next line
    // confirms. If the flight gets shorter, this wait must too.
    shop.Seconds(0.7);
    ASSERT_EQ(Gems(), before);
    shop.Restart();  // the game stops in the middle of the flight
    EXPECT_EQ(Gems(), before + 5000) << "delivered again at the start, with no shop out";
    EXPECT_EQ(shop.SavedGems(), before + 5000);
    // A second start finds nothing left to deliver: the purchase was credited in the first, so the
    // saved count stays the same.
    shop.Restart();
    EXPECT_EQ(shop.SavedGems(), before + 5000);
}

TEST_F(MonetizationPopups, TheSaleComesOutBubbleByBubbleWithTheBigPackAndItsCountdown) {
    // Taken from the popups without running a frame, because the next checks want the bubbles
    // still hidden and the pack is filled in a frame later.
    auto* sale = shop.stage.popups->Get<Velorin::SalePopup>("Sale");
    EXPECT_TRUE(shop.log.Contains("[Analytics] OpenSalePopup"));
    for (const Velorin::Bubble& b : sale->bubbles) EXPECT_FALSE(b.go->activeSelf()) << b.name;
    shop.Frames(2);
    EXPECT_EQ(sale->shopItem->gemsLabel->text, "5000<sprite=\"Gem\" index=0>") << "filled a frame later";
    EXPECT_EQ(sale->shopItem->priceLabel->text, "$4.99");
    EXPECT_EQ(sale->shopItem->gemsIcon->sprite, sale->shopItem->sprites[2]);
    EXPECT_EQ(sale->timerLabel->text, "Today only: 12:00:00 left") << "the device's clock stands at noon";
    shop.Seconds(1);
    for (const Velorin::Bubble& b : sale->bubbles) EXPECT_TRUE(b.go->activeSelf()) << b.name;
    // From noon to midnight is 43200 s. This advances 39600 + 3540 + 30 = 43170 s and leaves 30.
    // The expected text also shows that the frames run before did not move the device's clock.
    shop.w.clock.AdvanceSeconds(3600 * 11 + 59 * 60 + 30);
    // One frame lets the label pick up the new time.
    shop.Frames(1);
    EXPECT_EQ(sale->timerLabel->text, "Today only: 0:00:30 left");
}

class DecliningStore : public MonetizationPopups {
protected:
    DecliningStore() : MonetizationPopups(Declining()) {}
    // Static because it is called to make the argument for the base class, when the base part of
    // the object does not exist yet.
    static Platform::EmbeddedStoreOptions Declining() {
        Platform::EmbeddedStoreOptions o;
        o.payment = Platform::EmbeddedStoreOptions::Payment::Decline;
        return o;
    }
};

TEST_F(DecliningStore, ADeclinedPaymentIsReportedShownAndPaysNothing) {
    auto* sale = shop.Show<Velorin::SalePopup>("Sale");
    int64_t before = Gems();
    shop.Tap(sale->shopItem->button.Get());
    // The sheet is confirmed, not cancelled; the refusal comes from the store, through its Decline
    // option.
    Pay();
    EXPECT_TRUE(shop.log.Contains("[Analytics] PurchaseFailed product_id=gems5000 reason=PaymentDeclined"));
    EXPECT_TRUE(shop.MessageShown("PaymentDeclined"));
    // Waits as long as a paid pack needs to land, so a credit that came late would show up in the
    // count.
    shop.Seconds(2);
    EXPECT_EQ(Gems(), before);
    EXPECT_TRUE(shop.stage.popups->IsGot("Sale")) << "the sale stays for another try";
}

// Goes through three taps on the same popup: an advert closed early, a tap while the next one is
// loading, and an advert watched to the end. Just the last may change the gems.
TEST_F(MonetizationPopups, AWatchedAdvertPaysTheStoreOffersGemsASkippedOneNothing) {
    auto* watch = shop.Show<Velorin::WatchAdsPopup>("WatchAds");
    EXPECT_EQ(watch->countToGive, 30) << "the shipped store offer 1";
    EXPECT_EQ(watch->gemsCountLabel->text, "30<sprite=\"Gem\" index=0>");
    int64_t before = Gems();

    // Closed as soon as it may be: no reward, the popup stays.
    shop.Tap(shop.Control(watch, "Watch"));
    shop.Seconds(1);
    ASSERT_TRUE(shop.ads.screen());
    // Waits until closing is allowed, which comes before the reward is earned.
    shop.Seconds(shop.ads.options().rewardedClosableAfter);
    shop.Tap(shop.ads.screen()->closeControl());
    shop.Seconds(1);
    EXPECT_EQ(watch->Gear->CurrentStage, Stage::Presented);
    EXPECT_EQ(Gems(), before);

    // While the next one loads, the message says so; it goes with the popup.
    shop.Tap(shop.Control(watch, "Watch"));
    EXPECT_TRUE(shop.MessageShown("LoadingAds"));
    // Gives the next advert time to load, so the tap that follows opens it instead of showing the
    // message again.
    shop.Seconds(2.5);

    shop.Tap(shop.Control(watch, "Watch"));
    // The extra half second takes the advert past its full length; the reward is checked before
    // closing, so a failure here is not mistaken for a failed payment.
    shop.Seconds(shop.ads.options().rewardedSeconds + 0.5);
    ASSERT_TRUE(shop.ads.screen() && shop.ads.screen()->rewardEarned());
    shop.Tap(shop.ads.screen()->closeControl());
    shop.Seconds(1);
    EXPECT_EQ(watch->Gear->GetResult(), Result::Agree);
    EXPECT_FALSE(shop.stage.popups->IsGot("WatchAds"));
    EXPECT_FALSE(shop.stage.messages->IsGot("LoadingAds"));
    EXPECT_TRUE(shop.log.Contains("[WatchAds] CountToGive: 30"));
    shop.Seconds(2);
    EXPECT_EQ(Gems(), before + 30);
    EXPECT_EQ(shop.SavedGems(), before + 30);
}

// The reward must not depend on the popup still being out. It is paid when the advert closes,
// after ReturnAll has taken the popup away, and the log count shows it was handled once.
TEST_F(MonetizationPopups, ARewardThatComesAfterThePopupWasTakenAwayIsPaidOnce) {
    auto* watch = shop.Show<Velorin::WatchAdsPopup>("WatchAds");
    int64_t before = Gems();
    shop.Tap(shop.Control(watch, "Watch"));
    // Enough time for the advert to open, so that the popup is taken away during it and not
    // before.
    shop.Seconds(2);
    shop.stage.popups->ReturnAll();  // as a change of stage does, while the advert plays
    ASSERT_FALSE(shop.stage.popups->IsGot("WatchAds"));
    shop.Seconds(shop.ads.options().rewardedSeconds);
    ASSERT_TRUE(shop.ads.screen() && shop.ads.screen()->rewardEarned());
    shop.Tap(shop.ads.screen()->closeControl());
    shop.Seconds(3);
    EXPECT_EQ(Gems(), before + 30);
    EXPECT_EQ(shop.log.Count("[WatchAds] CountToGive: 30"), 1);
}

TEST_F(MonetizationPopups, AnOfferIsTriedOnThenBoughtAndEquippedOrTheSaleOffered) {
    // Chosen for both halves of the test: 1000 covers the offer at 400, and the 600 left over do
    // not cover the one at 1400.
    player().GetData()->gems = 1000;
    auto* popup = shop.stage.popups->Get<Velorin::BuyOfferPopup>("BuyOffer");
    std::vector<int32_t> tried;
    popup->Try.Subscribe([&](int32_t id) { tried.push_back(id); });
    popup->Init({24, 400, 2, false, {}});
    shop.Seconds(0.8);
    Velorin::OfferItem* cell = popup->Item();
    ASSERT_TRUE(cell);
    EXPECT_EQ(shop.TextOf(popup, "Name"), "\"Mint\"");
    EXPECT_EQ(cell->CurrentStage(), Velorin::OfferItem::Stage::Buyable_Enough);
    EXPECT_EQ(popup->actionLabel->text, "Buy  400<sprite=\"Gem\" index=0>");

    // Tapping the cell raises Try with the id of the offer and buys nothing. The action button
    // then does three things in one tap: it takes the 400, marks 24 as bought and puts it on.
    shop.Tap(cell->button.Get());
    EXPECT_EQ(tried, (std::vector<int32_t>{24}));
    EXPECT_FALSE(player().IsBought(24)) << "a first tap only tries it on";
    shop.Tap(popup->actionButton);
    EXPECT_TRUE(player().IsBought(24));
    EXPECT_EQ(player().GetSkinId(), 24);
    EXPECT_EQ(Gems(), 600);
    EXPECT_EQ(cell->CurrentStage(), Velorin::OfferItem::Stage::Equiped);
    EXPECT_FALSE(popup->actionButton->gameObject().activeSelf()) << "nothing more to do";
    EXPECT_EQ(shop.SavedGems(), 600);
    int marked = 0, owned = popup->skinItems->Count();
    // activeSelf gives a bool, which adds 1 for each marked cell. Four skins are owned, but the
    // mark must be on one.
    for (int i = 0; i < owned; ++i)
        marked += popup->skinItems->GetAt(i)->transform().Find("Equiped")->gameObject().activeSelf();
    EXPECT_EQ(owned, 4) << "21, 22, 24 and 25";
    EXPECT_EQ(marked, 1);

    // Init is called again on the popup that is already out. The action button, hidden after the
    // purchase, has to come back with a new label, because 1400 is more than the 600 gems left,
    // and tapping it now opens the sale.
    popup->Init({27, 1400, 4, false, {}});
    EXPECT_EQ(popup->actionLabel->text, "Get gems  1400<sprite=\"Gem\" index=0>");
    shop.Tap(popup->actionButton);
    EXPECT_TRUE(shop.stage.popups->IsGot("Sale"));
    EXPECT_FALSE(player().IsBought(27));
}

// The same player goes through the four answers in turn, so the number of showings runs from 1 to
// 4. The back key counts as Later.
TEST_F(MonetizationPopups, TheRateDialogKeepsItsAnswerAndCountsItsShowings) {
    struct Case {
        const char* button;  // null: the back key
        Velorin::RateState state;
    } cases[] = {{"Later", Velorin::RateState::Later},
                 {nullptr, Velorin::RateState::Later},
                 {"Never", Velorin::RateState::Never},
                 {"Rate", Velorin::RateState::Rated}};
    int shown = 0;
    for (const Case& c : cases) {
        auto* rate = shop.Show<Velorin::RatePopup>("Rate");
        // Checked before an answer is given: a showing counts from the moment the dialog comes
        // out.
        EXPECT_EQ(player().profile->rateShown, ++shown);
        if (c.button)
            shop.Tap(shop.Control(rate, c.button));
        else
            shop.PressBack();
        shop.Seconds(0.8);
        ASSERT_FALSE(shop.stage.popups->IsGot("Rate")) << (c.button ? c.button : "back");
        EXPECT_EQ(player().profile->rateState, c.state) << (c.button ? c.button : "back");
        // Parsed into a fresh profile from the stored JSON, so the check sees what was saved and
        // not the copy in memory.
        Velorin::PlayerProfile saved;
        std::string error;
        ASSERT_TRUE(Velorin::FromJson(shop.w.ProfileJson(), saved, error)) << error;
        EXPECT_EQ(saved.rateState, c.state) << "saved";
        EXPECT_EQ(saved.rateShown, shown);
    }
}

// The store app's page, as the test sees it opened.
struct Page : Platform::StorePage {
    // Counts the calls instead of leaving the game, so the tests can tell that a button asked for
    // the page.
    void OpenStorePage() override { ++opened; }
    int opened = 0;
};

TEST_F(MonetizationPopups, TheRateAndUpdateButtonsOpenTheStorePage) {
    Page page;
    // The world keeps a pointer to a local variable. The fixture outlives the test body, so the
    // service must be cleared before the page goes out of scope, as the last line does.
    shop.w.world.SetService<Platform::StorePage>(&page);
    auto* update = shop.Show<Velorin::Popup>("Update");
    EXPECT_EQ(shop.TextOf(update, "Title"), "Update available");
    shop.Tap(shop.Control(update, "Update"));
    EXPECT_EQ(page.opened, 1);
    shop.Seconds(0.8);
    EXPECT_FALSE(shop.stage.popups->IsGot("Update"));
    auto* rate = shop.Show<Velorin::Popup>("Rate");
    shop.Tap(shop.Control(rate, "Rate"));
    // The count runs on from the update dialog, so 2 means that the rate button opened the page
    // once.
    EXPECT_EQ(page.opened, 2);
    shop.w.world.ClearService<Platform::StorePage>(&page);
}

}  // namespace

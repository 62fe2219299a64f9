// The purchaser on the embedded store: buying, failing, restoring at a new start, crediting gems once
// across a stop, and bad answers.
#include "game/monetization/purchaser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "framework/pool.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "platform/purchases/embedded_store.h"
#include "platform/purchases/purchase_screen.h"
#include "player_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Platform::EmbeddedStore;
using Platform::PurchaseFailureReason;

// Runs the purchaser against the embedded store and real files. Start and Stop imitate restarts:
// the game objects and the store are replaced, while the directory with the profile and the
// receipts stays. announced, failed and claimed are not reset by a restart, so tests can count
// deliveries across several starts.
class PurchaserTest : public ::testing::Test {
protected:
    PurchaserTest() {
        // The pool is inactive until both messages are configured, then activated before the first
        // Start, because the purchaser receives a pointer to it there.
        Engine::GameObject* poolGo = w.world.CreateObject("Messages", nullptr, false);
        messages = poolGo->AddComponent<Framework::Pool>();
        for (const char* name : {"AdsRemoved", "PaymentDeclined"})
            messages->objectsConfigs.push_back({name, &message, 1, true, "Self", false});
        poolGo->SetActive(true);
        Start();
    }
    ~PurchaserTest() override {
        Stop();
        w.world.ClearService<Platform::PurchaseService>(store.get());
    }

    // A new start of the game: the player read from its file, a store over the same receipts.
    void Start(EmbeddedStore::Options options = {}) {
        // Makes Start usable as a restart in the middle of a test. On the first call there is no
        // store yet and Stop returns at once.
        Stop();
        // Overrides whatever the caller passed; the other options are kept. It must stay below the
        // 0.5 seconds that Buy steps through, or the payment would still be in progress when the
        // test checks it.
        options.processingSeconds = 0.2;
        player = w.MakePlayer();
        store = std::make_unique<EmbeddedStore>(w.world, w.clock, w.dir, options);
        w.world.SetService<Platform::PurchaseService>(store.get());
        // Inactive while the player, the messages and the handlers are attached. An unfinished
        // purchase is delivered again during this start, and a handler subscribed later would miss
        // it.
        purchaserGo = w.world.CreateObject("Purchaser", nullptr, false);
        purchaser = purchaserGo->AddComponent<Velorin::Purchaser>();
        purchaser->player = player;
        purchaser->messages = messages;
        purchaser->GemsBought.Subscribe([this](int32_t gems) {
            announced.push_back(gems);
            // Claiming has to happen inside the event: when it ends with nobody having claimed,
            // the purchaser credits the gems itself.
            if (claim && purchaser->ClaimGems()) claimed = true;
        });
        purchaser->Failed.Subscribe([this](const std::string& id, PurchaseFailureReason r) {
            failed.push_back(id + " " + Platform::PurchaseFailureReasonName(r));
        });
        purchaserGo->SetActive(true);
        // Called by hand, in place of the stage, to begin the initialization. The Settle after it
        // lets the store answer, so a test finds the purchaser ready, or refused, when Start
        // returns.
        purchaser->OnEnabledInStage();
        w.Settle(3);
    }
    // The game stops: what was not saved is gone.
    void Stop() {
        // Makes a repeated Stop harmless and covers the call from the first Start.
        if (!store) return;
        // The purchaser and the player go first and the world runs once before the store is
        // released, so that neither outlives the service it was using.
        if (purchaserGo) w.world.Destroy(purchaserGo);
        if (player) w.world.Destroy(&player->gameObject());
        w.Settle(1);
        purchaserGo = nullptr;
        player = nullptr;
        w.world.ClearService<Platform::PurchaseService>(store.get());
        store.reset();
    }
    // Asks for the product and answers the payment sheet.
    void Buy(const std::string& id, bool confirm = true) {
        // A complete purchase from request to result. A failed assertion here leaves this helper
        // but not the calling test, which goes on with its own checks.
        purchaser->BuyProductID(id);
        w.Settle(1);
        ASSERT_TRUE(store->screen()) << "the payment sheet is open";
        if (confirm)
            store->screen()->Confirm();
        else
            store->screen()->Cancel();
        // Ten steps of 0.05 seconds, well past the 0.2 seconds of processing set in Start.
        Testing::StepSeconds(w.world, 0.5, 0.05);
        w.Settle(3);
    }
    // Reads the profile file and not the player in memory, so it shows what a restart would find.
    // An unreadable profile or one without player data gives -1, which cannot be confused with a
    // balance of zero.
    int64_t SavedGems() const {
        Velorin::PlayerProfile saved;
        std::string error;
        if (!Velorin::FromJson(w.ProfileJson(), saved, error) || !saved.playerData) return -1;
        return saved.playerData->gems;
    }
    int64_t Gems() const { return player->GetData()->gems; }

    Testing::PlayerWorld w;
    // Capturing begins before the constructor's body calls Start, so the messages of the first
    // initialization are available to the tests.
    Engine::LogCapture log;
    Engine::Template message{"Message", false,
                             [](Engine::GameObject& go) { go.AddComponent<Framework::Poolable>(); }};
    Framework::Pool* messages = nullptr;
    std::unique_ptr<EmbeddedStore> store;
    Engine::GameObject* purchaserGo = nullptr;
    Velorin::Purchaser* purchaser = nullptr;
    Velorin::Player* player = nullptr;
    std::vector<int32_t> announced;
    std::vector<std::string> failed;
    bool claim = false, claimed = false;
};

TEST_F(PurchaserTest, InitializesOnceAndTellsPrices) {
    EXPECT_TRUE(purchaser->IsInitialized());
    EXPECT_TRUE(log.Contains("[Purchaser] OnInitialized: PASS"));
    EXPECT_TRUE(log.Contains("[Purchaser] Bought remove_ads - False"));
    // GetPrice takes a number of gems and finds the product by it, 5000 being "gems5000";
    // GetProductPrice takes the product id itself.
    EXPECT_EQ(purchaser->GetPrice(5000), "$4.99");
    EXPECT_EQ(purchaser->GetProductPrice("remove_ads"), "$2.99");
    EXPECT_EQ(purchaser->GetPrice(1000), "") << "no such product";
    // Without this, the line from the first initialization would still be in the log and the check
    // below would fail.
    log.Clear();
    purchaser->OnEnabledInStage();
    w.Settle(3);
    EXPECT_FALSE(log.Contains("OnInitialized")) << "a later enabling does not initialize again";
}

// The claim flag stays false, so the purchaser adds the gems, saves the profile and lets the store
// close the receipt. Memory, file and receipt are checked separately because a stop may fall
// between them.
TEST_F(PurchaserTest, GemsNobodyTakesAreCreditedHereAndSaved) {
    int64_t before = Gems();
    Buy("gems5000");
    EXPECT_EQ(announced, (std::vector<int32_t>{5000}));
    EXPECT_EQ(Gems(), before + 5000);
    EXPECT_EQ(SavedGems(), before + 5000);
    EXPECT_TRUE(log.Contains("[Purchaser] ProcessPurchase: PASS. Product: 'gems5000'"));
    EXPECT_NE(Testing::ReadAll(w.dir / EmbeddedStore::kReceiptsFile).find("\"complete\""), std::string::npos);
}

// Follows one payment through three starts. The first delivery is claimed but not added, the
// second is credited by the purchaser, and the third start has nothing left to deliver: two
// announcements, one credit of 5000.
TEST_F(PurchaserTest, ClaimedGemsAreCreditedOnceAcrossAStopDuringTheFlight) {
    int64_t before = Gems();
    claim = true;
    Buy("gems5000");
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(purchaser->HasClaimedGems());
    EXPECT_EQ(Gems(), before) << "the claimant adds them at the end of its flight";
    EXPECT_TRUE(log.Contains("is pending until the game confirms it"));

    // The game stops during the flight: nothing was added, the store still holds the payment.
    claim = false;
    // The flag has to be cleared before this call, because the second delivery takes place inside
    // Start.
    Start();
    EXPECT_EQ(announced, (std::vector<int32_t>{5000, 5000})) << "delivered again at the new start";
    EXPECT_EQ(SavedGems(), before + 5000);
    Start();
    EXPECT_EQ(announced.size(), 2u) << "and never again";
    EXPECT_EQ(SavedGems(), before + 5000);
}

// Plays the part of a claimant whose flight has ended. The order matters: add, save, then confirm.
// Confirming before the save would let a stop in between lose gems that the store no longer holds.
TEST_F(PurchaserTest, ConfirmedClaimsCompleteThePurchase) {
    claim = true;
    Buy("gems5000");
    player->AddGems(5000);
    player->SaveCache();
    purchaser->ConfirmGems();
    EXPECT_FALSE(purchaser->HasClaimedGems());
    claim = false;
    Start();
    EXPECT_EQ(announced.size(), 1u);
    // The product can be bought more than once. With no claim this time, the second purchase takes
    // the path on which the purchaser credits the gems itself.
    Buy("gems5000");
    EXPECT_EQ(announced.size(), 2u) << "bought again";
}

TEST_F(PurchaserTest, AClaimantThatAddsTheGemsAtOnceCompletesThePurchaseOnce) {
    // A shop with no gem counter to fly to: the gems are added, saved and confirmed inside GemsBought.
    int64_t before = Gems();
    // Runs next to the fixture's own handler, which records the gems but leaves them unclaimed as
    // the flag is false. It belongs to this purchaser and goes with it, so after the restart the
    // fixture's handler alone would report a repeated delivery.
    purchaser->GemsBought.Subscribe([this](int32_t gems) {
        // A refused claim means the gems are not this handler's to add; going on would credit them
        // a second time.
        if (!purchaser->ClaimGems()) return;
        player->AddGems(gems);
        player->SaveCache();
        purchaser->ConfirmGems();
    });
    Buy("gems5000");
    EXPECT_EQ(SavedGems(), before + 5000);
    EXPECT_FALSE(purchaser->HasClaimedGems());
    EXPECT_NE(Testing::ReadAll(w.dir / EmbeddedStore::kReceiptsFile).find("\"complete\""), std::string::npos);
    Start();
    EXPECT_EQ(announced, (std::vector<int32_t>{5000})) << "not delivered again at the next start";
    EXPECT_EQ(SavedGems(), before + 5000);
}

TEST_F(PurchaserTest, RemovalOfAdvertsIsRestoredAtANewStartWithoutTheMessage) {
    Buy("remove_ads");
    EXPECT_TRUE(player->IsAdsRemoved());
    EXPECT_TRUE(messages->IsGot("AdsRemoved")) << "a new purchase says so";
    // Puts the first message back, so that the last check sees only what the new start shows.
    messages->ReturnAll();
    Start();
    EXPECT_TRUE(player->IsAdsRemoved()) << "restored from the receipt";
    EXPECT_TRUE(log.Contains("[Purchaser] Bought remove_ads - True"));
    EXPECT_FALSE(messages->IsGot("AdsRemoved"));
}

TEST_F(PurchaserTest, FailuresAreReportedAndADeclinedPaymentSaysSo) {
    Buy("gems5000", false);
    EXPECT_EQ(failed, (std::vector<std::string>{"gems5000 UserCancelled"}));
    EXPECT_FALSE(messages->IsGot("PaymentDeclined"));
    EXPECT_TRUE(log.Contains(
        "[Purchaser] OnPurchaseFailed: FAIL. Product: 'gems5000', PurchaseFailureReason: UserCancelled"));
    // The store is restarted with each fault switched on, and the payment sheet is confirmed this
    // time, so the failure comes from the store and not from the user. Only the declined payment
    // brings up a message; the other failure is reported through the event alone.
    for (auto [sw, reason] : {std::pair{"decline", "PaymentDeclined"}, {"fail", "Unknown"}}) {
        EmbeddedStore::Options options;
        ASSERT_TRUE(EmbeddedStore::ApplySwitch(sw, options));
        Start(options);
        // The list outlives the restart and still holds the failures of earlier purchases.
        failed.clear();
        int64_t before = Gems();
        Buy("gems5000");
        EXPECT_EQ(failed, (std::vector<std::string>{std::string("gems5000 ") + reason}));
        EXPECT_EQ(messages->IsGot("PaymentDeclined"), std::string(sw) == "decline") << sw;
        EXPECT_EQ(Gems(), before);
        messages->ReturnAll();
    }
}

TEST_F(PurchaserTest, UnknownProductsAndAStoreNotReadyOnlyLog) {
    // No product stands for 1000 gems, so the request ends with a log line before any payment
    // sheet is opened.
    purchaser->BuyGems(1000);
    EXPECT_TRUE(
        log.Contains("[Purchaser] BuyProductID: FAIL. Not purchasing product, either is not found or is not "
                     "available for purchase"));
    // The second half needs a new start, because availability is an option given to the store when
    // it is created.
    EmbeddedStore::Options off;
    off.available = false;
    Start(off);
    EXPECT_FALSE(purchaser->IsInitialized());
    EXPECT_TRUE(
        log.Contains("[Purchaser] OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    purchaser->BuyGems(5000);
    EXPECT_TRUE(log.Contains("[Purchaser] BuyProductID FAIL. Not initialized."));
    EXPECT_FALSE(store->screen());
}

TEST_F(PurchaserTest, AnAnswerForAProductNotAskedForIsCompletedWithoutEffect) {
    int64_t before = Gems();
    Platform::Product stranger{
        {"gems1000", Platform::ProductType::Consumable, "gems1000"}, {}, true, true, "{}", "T-1"};
    // Called directly, as the store would. Answering Complete closes the purchase; a pending
    // answer would have it delivered again.
    EXPECT_EQ(purchaser->ProcessPurchase(stranger), Platform::PurchaseProcessingResult::Complete);
    EXPECT_EQ(Gems(), before);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(log.Contains("'gems1000' is not sold here"));
    // The failure event passes the id on without checking whether the product is sold here.
    purchaser->OnPurchaseFailed(stranger, PurchaseFailureReason::ProductUnavailable);
    EXPECT_EQ(failed, (std::vector<std::string>{"gems1000 ProductUnavailable"}));
}

TEST_F(PurchaserTest, DamagedReceiptsAreKeptAsideTheRemovalIsAskedAgainAndNothingIsCreditedTwice) {
    // The claim flag is still false here and is switched on just before the gems, so the damaged
    // file holds one finished purchase and one pending.
    Buy("remove_ads");
    claim = true;
    Buy("gems5000");  // paid, claimed, the flight never ends
    int64_t saved = SavedGems();
    std::string text = Testing::ReadAll(w.dir / EmbeddedStore::kReceiptsFile);
    ASSERT_NE(text.find("\"pending\""), std::string::npos);
    // Half of the text is no longer readable JSON, as after an interrupted write. Both purchases
    // are lost with it: the removal must be bought again, and the claimed gems are not delivered a
    // second time.
    Testing::WriteAll(w.dir / EmbeddedStore::kReceiptsFile, text.substr(0, text.size() / 2));
    claim = false;
    Start();
    EXPECT_EQ(Testing::ReadAll(w.dir / "purchases.json.damaged"), text.substr(0, text.size() / 2))
        << "kept aside";
    EXPECT_TRUE(log.Contains("[Purchaser] Bought remove_ads - False")) << "asked of the store again";
    EXPECT_FALSE(player->IsAdsRemoved());
    EXPECT_EQ(announced, (std::vector<int32_t>{5000})) << "the damaged book credits nothing";
    EXPECT_EQ(SavedGems(), saved);
    Buy("remove_ads");
    EXPECT_TRUE(player->IsAdsRemoved()) << "bought again, owned again";
}

}  // namespace

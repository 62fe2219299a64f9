/*
 * Tests the embedded purchase store against a receipts file in a temporary folder. A purchase
 * opens a payment sheet, the sheet is answered by a tap or a key, and in a later frame the store
 * calls a listener that writes each call down as a line of text. Tests compare the whole list of
 * lines, so a callback that is extra, absent or out of order fails them. Rebuilding the store over
 * the same folder plays a new start of the game, where only what the receipts hold carries over.
 * Taking the list empties it, so a comparison covers just what happened since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_clock.h"
#include "platform/purchases/embedded_store.h"
#include "platform/purchases/purchase_screen.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using Platform::EmbeddedStore;
using Platform::ProductType;
using Platform::PurchaseProcessingResult;

// The game's side: writes down what the store tells it.
struct Shopper : Platform::StoreListener {
    void OnInitialized() override { events.push_back("initialized"); }
    void OnInitializeFailed(Platform::InitializationFailureReason r) override {
        events.push_back(std::string("initialize failed: ") + Platform::InitializationFailureReasonName(r));
    }
    // The returned answer decides what becomes of the purchase: Complete settles it, while Pending
    // leaves it open, to be delivered again at the next start until the game confirms it.
    PurchaseProcessingResult ProcessPurchase(const Platform::Product& p) override {
        events.push_back("process " + p.definition.id);
        EXPECT_TRUE(p.hasReceipt) << "a purchase comes with its receipt";
        // The receipt text has to contain the transaction's own id, so a receipt belonging to
        // another purchase would be noticed.
        EXPECT_NE(p.receipt.find(p.transactionID), std::string::npos);
        return answer;
    }
    void OnPurchaseFailed(const Platform::Product& p, Platform::PurchaseFailureReason r) override {
        events.push_back("failed " + p.definition.id + ": " + Platform::PurchaseFailureReasonName(r));
    }
    // Hands over the lines and leaves an empty list behind, so the next comparison starts afresh.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

const std::vector<Platform::ProductDefinition> kProducts{{"remove_ads", ProductType::NonConsumable, ""},
                                                         {"gems5000", ProductType::Consumable, ""}};

// The constructor already starts a store, so the listener holds "initialized" before a test's
// first line; most tests therefore begin by taking the list and dropping it.
struct StoreTest : ::testing::Test {
    StoreTest() { Restart(); }
    ~StoreTest() override {
        // The store goes first, so that it is no longer there when its folder is deleted.
        store.reset();
        fs::remove_all(folder);
    }

    // A new store over the same folder, as at a new start of the game, initialized for the products.
    void Restart(EmbeddedStore::Options options = {}, std::vector<Platform::ProductDefinition> products = kProducts) {
        // Destroyed before the new one is built: the assignment alone would construct the second
        // store while the first still lived, and two would share one folder for a moment. The
        // listener is kept, so its list runs on across restarts.
        store.reset();
        store = std::make_unique<EmbeddedStore>(game.world, clock, folder, std::move(options));
        store->Initialize(shopper, std::move(products));
        // Initialization is answered in a later frame; these frames let the listener hear of it.
        game.Frames(3);
    }
    // Opens the payment sheet for a product and answers it.
    void Buy(const std::string& id, bool confirm = true) {
        store->InitiatePurchase(id);
        game.Frames(1);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run.
        ASSERT_TRUE(store->screen()) << "the payment sheet is open";
        game.Tap(confirm ? store->screen()->confirmControl() : store->screen()->cancelControl());
        // Covers both the time the payment takes and the later frame in which the listener is
        // told.
        game.Seconds(1.5);
        ASSERT_FALSE(store->screen());
    }
    fs::path Receipts() const { return folder / EmbeddedStore::kReceiptsFile; }

    Testing::StoreWorld game;
    // A clock that stands at a fixed time, so the tests do not depend on the device's date.
    Platform::ManualDeviceClock clock{{2024, 5, 1, 12, 0, 0}};
    fs::path folder = Testing::TempDir("store");
    std::shared_ptr<Shopper> shopper = std::make_shared<Shopper>();
    // Created in the constructor's body, once the world, clock, folder and listener it is given
    // exist.
    std::unique_ptr<EmbeddedStore> store;
};

TEST_F(StoreTest, StartsWithTheCatalogueAndSellsAConsumableOnce) {
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized"}));
    ASSERT_TRUE(store->IsInitialized());
    const Platform::Product* gems = store->WithID("gems5000");
    ASSERT_TRUE(gems);
    EXPECT_TRUE(gems->availableToPurchase);
    EXPECT_EQ(gems->metadata.localizedPriceString, "$4.99");
    EXPECT_FALSE(gems->hasReceipt);

    Buy("gems5000");
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"process gems5000"}));
    EXPECT_FALSE(store->WithID("gems5000")->hasReceipt) << "a consumable's receipt goes once it is credited";
    // The transaction stays in the file, marked complete, although the product no longer shows a
    // receipt. After the restart below it is not credited again.
    EXPECT_NE(Testing::ReadAll(Receipts()).find("\"complete\""), std::string::npos);

    Restart();
    game.Frames(5);
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized"})) << "credited once, never again";
    Buy("gems5000");
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"process gems5000"})) << "and it can be bought again";
}

TEST_F(StoreTest, CancelledByTheButtonOrTheBackKeyNothingIsPaid) {
    shopper->Take();
    Buy("gems5000", false);
    // Opened by hand because Buy answers with the sheet's own buttons, and this purchase is to be
    // ended with the back key.
    store->InitiatePurchase("remove_ads");
    game.Frames(1);
    game.PressKey(Engine::KeyCode::Escape);
    game.Frames(2);
    EXPECT_FALSE(store->screen());
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"failed gems5000: UserCancelled", "failed remove_ads: UserCancelled"}));
    // A cancelled purchase leaves no entry, and with none made the file is not even created.
    EXPECT_FALSE(fs::exists(Receipts()));
}

TEST_F(StoreTest, ASheetTakenAwayUnansweredIsCancelledAndTheStoreSellsAgain) {
    shopper->Take();
    store->InitiatePurchase("gems5000");
    game.Frames(1);
    // Removes the sheet behind the store's back, with neither button pressed. The store has to
    // notice and end the purchase itself; the Buy below would fail if it still held one open.
    game.world.Destroy(&store->screen()->gameObject());
    game.Frames(3);
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"failed gems5000: UserCancelled"}));
    Buy("gems5000");
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"process gems5000"}));
}

TEST_F(StoreTest, DeclinedAndFailedPaymentsChargeNothing) {
    // The first pair fixes the element type, which lets the second be a bare brace list. Both
    // passes use the same folder, so a receipt written in the first would also show in the second.
    for (auto [sw, reason] : {std::pair{"decline", "PaymentDeclined"}, {"fail", "Unknown"}}) {
        EmbeddedStore::Options options;
        ASSERT_TRUE(EmbeddedStore::ApplySwitch(sw, options));
        Restart(options);
        // Drops the "initialized" of the restart, so the failure stands alone in the list.
        shopper->Take();
        Buy("gems5000");
        EXPECT_EQ(shopper->Take(), (std::vector<std::string>{std::string("failed gems5000: ") + reason})) << sw;
        EXPECT_FALSE(fs::exists(Receipts())) << sw;
    }
    EmbeddedStore::Options options;
    EXPECT_FALSE(EmbeddedStore::ApplySwitch("declined", options));
}

TEST_F(StoreTest, ANonConsumableIsRestoredAtANewStartAndNotSoldTwice) {
    shopper->Take();
    Buy("remove_ads");
    EXPECT_TRUE(store->WithID("remove_ads")->hasReceipt);
    Restart();
    // The "process" line comes from the purchase before the restart. The new start adds only
    // "initialized": an owned product returns through its receipt, not through a second
    // ProcessPurchase.
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"process remove_ads", "initialized"}));
    EXPECT_TRUE(store->WithID("remove_ads")->hasReceipt) << "restored from the receipts";
    // Refused before any payment: no sheet opens, and the failure is the only event.
    store->InitiatePurchase("remove_ads");
    game.Frames(3);
    EXPECT_FALSE(store->screen());
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"failed remove_ads: DuplicateTransaction"}));
}

TEST_F(StoreTest, AConsumablePaidWhenTheGameStopsIsCreditedExactlyOnceAtTheNextStart) {
    shopper->Take();
    // Buy is not used here, as its second and a half would run past the moment when the game is
    // told.
    store->InitiatePurchase("gems5000");
    game.Frames(1);
    game.Tap(store->screen()->confirmControl());
    // Frame by frame until the payment is answered; the game hears of it only in a later frame.
    for (int i = 0; i < 200 && store->screen(); ++i) game.Frames(1);
    // The loop gives up after 200 frames, about 3.3 seconds, so a sheet that never closes fails
    // here instead of hanging the test.
    ASSERT_FALSE(store->screen());
    // The window under test: the sheet is gone and the payment recorded, but ProcessPurchase has
    // not been called yet.
    EXPECT_TRUE(shopper->Take().empty());
    EXPECT_NE(Testing::ReadAll(Receipts()).find("\"pending\""), std::string::npos) << "paid, recorded as pending";

    Restart();  // the game stopped before it credited the gems
    // The recorded purchase is delivered after "initialized", and the listener answers Complete.
    // The second restart shows that this answer was saved as well.
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized", "process gems5000"}));
    Restart();
    game.Frames(5);
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized"}));
}

TEST_F(StoreTest, APendingAnswerKeepsThePurchaseUntilTheGameConfirmsIt) {
    shopper->answer = PurchaseProcessingResult::Pending;
    shopper->Take();
    Buy("gems5000");
    Restart();
    // One delivery from the purchase itself, then the new start, then a second delivery because
    // the first was answered with Pending.
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"process gems5000", "initialized", "process gems5000"}));
    store->InitiatePurchase("gems5000");
    game.Frames(3);
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"failed gems5000: ExistingPurchasePending"}));

    store->ConfirmPendingPurchase("gems5000");
    // Confirming takes effect at once, with no frame stepped in between. A second confirmation
    // finds nothing pending and only writes a log line.
    EXPECT_FALSE(store->WithID("gems5000")->hasReceipt);
    store->ConfirmPendingPurchase("gems5000");
    EXPECT_TRUE(game.log.Contains("[Store] ConfirmPendingPurchase: no purchase of \"gems5000\" is pending"));
    Restart();
    game.Frames(5);
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized"}));
}

TEST_F(StoreTest, UnknownProductsAreUnavailableWithAClearLine) {
    std::vector<Platform::ProductDefinition> products = kProducts;
    products.push_back({"gems1000", ProductType::Consumable, ""});
    products.push_back({"remove_ads_2", ProductType::Consumable, "remove_ads"});  // sold, but not as a consumable
    Restart({}, products);
    EXPECT_TRUE(game.log.ContainsError("[Store] Unknown product \"gems1000\": the store sells no such product"));
    EXPECT_TRUE(game.log.ContainsError("[Store] Product \"remove_ads_2\" is asked for as the wrong type"));
    // A product the store does not sell is still found by its id, only marked as unavailable.
    ASSERT_TRUE(store->WithID("gems1000"));
    EXPECT_FALSE(store->WithID("gems1000")->availableToPurchase);
    shopper->Take();
    store->InitiatePurchase("gems1000");
    // This id was never in the product list, unlike gems1000. Both fail with the same reason, in
    // the order they were asked for, and the log line tells them apart.
    store->InitiatePurchase("gems7");
    game.Frames(3);
    EXPECT_FALSE(store->screen());
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"failed gems1000: ProductUnavailable", "failed gems7: ProductUnavailable"}));
    EXPECT_TRUE(game.log.Contains("[Store] Buying \"gems7\" failed (ProductUnavailable): it was not among the products"));
}

TEST_F(StoreTest, APendingPurchaseOfAProductNotAskedForWaitsForAGameThatAsks) {
    shopper->answer = PurchaseProcessingResult::Pending;
    Buy("gems5000");
    shopper->Take();
    // Starts with a list that lacks gems5000 while a purchase of it is pending. It is neither
    // delivered nor dropped, and the later start with the full list receives it.
    Restart({}, {{"remove_ads", ProductType::NonConsumable, ""}});
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(game.log.Contains("waits: the game did not ask for that product"));
    shopper->answer = PurchaseProcessingResult::Complete;
    Restart();
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized", "process gems5000"}));
}

TEST_F(StoreTest, UnavailablePurchasingRefusesEveryPurchase) {
    EmbeddedStore::Options options;
    ASSERT_TRUE(EmbeddedStore::ApplySwitch("unavailable", options));
    // Taken before the restart, not after, because the failed initialization is itself one of the
    // expected lines.
    shopper->Take();
    Restart(options);
    EXPECT_FALSE(store->IsInitialized());
    store->InitiatePurchase("gems5000");
    game.Frames(3);
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialize failed: PurchasingUnavailable",
                                                         "failed gems5000: PurchasingUnavailable"}));
}

// Receipts that are not a record of purchases: kept aside whole, reported, nothing in them restored or
// credited, and the store goes on.
struct DamagedCase {
    // Becomes the end of the test's name, where gtest allows only letters, digits and underscores.
    const char* name;
    std::string text;
};

class DamagedReceipts : public StoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedReceipts, AreKeptAsideAndNothingIsCreditedTwice) {
    Buy("remove_ads");
    // Takes the first name the store would use for a damaged file, so it has to move on to the one
    // ending in "-2".
    Testing::WriteAll(folder / "purchases.json.damaged", "an older damaged copy");
    const std::string text = GetParam().text;
    Testing::WriteAll(Receipts(), text);
    shopper->Take();
    Restart();
    // No "process" line may appear, not even for the case whose text holds a well-formed pending
    // purchase beside a broken one.
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(game.log.ContainsError("is damaged"));
    EXPECT_TRUE(game.log.ContainsError("[Store] The receipts were damaged"));
    EXPECT_EQ(Testing::ReadAll(folder / "purchases.json.damaged"), "an older damaged copy") << "never written over";
    EXPECT_EQ(Testing::ReadAll(folder / "purchases.json.damaged-2"), text);
    EXPECT_FALSE(store->WithID("remove_ads")->hasReceipt) << "asked of the store again: not owned";
    // With the record set aside, the product is sold again rather than refused as a duplicate.
    Buy("remove_ads");
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"process remove_ads"}));
}

// Receipts with one well-formed pending purchase of gems5000. The extra text lands inside the
// list, right after that entry; when it is empty the result is a complete record.
std::string Pending(const std::string& extra) {
    return R"({"format": 1, "transactions": [{"id": "EMB-1", "product": "gems5000", "type": "consumable", "state": "pending", "purchasedAt": 1, "receipt": "{}"})" +
           extra + "]}";
}

// "cut_short" keeps 60 characters and so ends inside the first transaction.
// "bad_entry_beside_a_pending_one" adds an entry whose id is a number. In "invalid_utf8" the byte
// C3 opens a two-byte sequence that 28 cannot finish. "huge" is well-formed JSON with 2 MiB (2 <<
// 20) of spaces after its entry, so only its size speaks against it.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedReceipts,
    ::testing::Values(DamagedCase{"empty", ""}, DamagedCase{"cut_short", Pending("").substr(0, 60)},
                      DamagedCase{"deep", std::string(200, '[') + std::string(200, ']')},
                      DamagedCase{"list", "[1, 2]"}, DamagedCase{"newer_format", R"({"format": 2, "transactions": []})"},
                      DamagedCase{"bad_entry_beside_a_pending_one", Pending(R"(, {"id": 7})")},
                      DamagedCase{"unknown_state", R"({"format": 1, "transactions": [{"id": "a", "product": "remove_ads", "type": "nonConsumable", "state": "owned", "purchasedAt": 1, "receipt": ""}]})"},
                      DamagedCase{"invalid_utf8", "{\"format\": 1, \"transactions\": [], \"x\": \"\xC3\x28\"}"},
                      DamagedCase{"huge", Pending(std::string(2 << 20, ' '))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ReceiptsThatCannotBeReadAreLeftAndNothingIsSold) {
    // A directory in the file's place exists but cannot be read as a file. Unlike damaged text it
    // is not moved aside, and initialization fails instead of starting with an empty record.
    fs::create_directories(Receipts());
    shopper->Take();
    Restart();
    EXPECT_EQ(shopper->Take(), (std::vector<std::string>{"initialize failed: PurchasingUnavailable"}));
    EXPECT_TRUE(fs::is_directory(Receipts()));
}

}  // namespace

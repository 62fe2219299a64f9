/*
 * Runs the Balance component in a headless world with embedded cloud services, following its tree
 * from the enciphered shipped asset to the copies the database delivers. The cloud, the build
 * settings and the asset must be in place before the component is created, since the asset is
 * deciphered during AddComponent; frame steps then carry the online copies. A good copy replaces
 * the whole tree and raises the download count, while a bad one leaves both alone. Some tests
 * build further worlds to vary the key, the asset or the start-up.
 */
#include "game/progress/balance.h"

#include <gtest/gtest.h>

#include "content/startup_scene.h"
#include "data_support.h"
#include "engine/engine.h"
#include "framework/build.h"
#include "game/progress/crypto.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"

namespace {

using Velorin::Balance;

const char* const kShipped = R"({"lvlUp": {"d": 100, "c": 1.5, "r": 3}, "lifes": {"m": 5, "rt": 600}})";

class BalanceTest : public ::testing::Test {
protected:
    BalanceTest() {
        cloud.database = &database;
        cloud.auth = &auth;
        cloud.remoteConfig = &remoteConfig;
        world.SetService(&cloud);
        AddBuild(world, crypto);
        // The asset is enciphered with the same key and iv that AddBuild puts in the build
        // settings; with another key the component could not read it and would start with an empty
        // tree.
        world.resources().RegisterText(Balance::kShippedAsset, *crypto.AESEncryption(kShipped));
    }
    // The build settings of a game, with its cipher.
    static void AddBuild(Engine::World& game, const Velorin::Crypto& cipher) {
        auto* build = game.CreateObject("Build")->AddComponent<Build>();
        build->balanceIndex = 7;
        build->cryptoKey = cipher.key;
        build->cryptoIv = cipher.iv;
    }
    // The world is declared before the cloud and so outlives it; the service is withdrawn while
    // both still exist.
    ~BalanceTest() override { world.ClearService(&cloud); }

    Balance* Create() {
        auto* balance = world.CreateObject("Balance")->AddComponent<Balance>();
        // The shipped tree is already loaded here; the step gives the component a frame in which
        // to start following the database.
        world.Step(1.0 / 60);
        return balance;
    }
    // The path ends in the balanceIndex set by AddBuild, so the two have to change together. The
    // steps let the delivery reach the component before the caller looks at the result.
    void Publish(const std::string& json) {
        database.SetValue("balance/7", json);
        world.Step(1.0 / 60);
        world.Step(1.0 / 60);
    }

    Velorin::Crypto crypto = Testing::TestCrypto();
    // The services below take world.mainThread() in their initialisers, so the world has to be
    // declared before them; it is also destroyed after them.
    Engine::World world;
    Platform::EmbeddedDatabase database{world.mainThread()};
    Platform::EmbeddedAuth auth{world.mainThread()};
    Platform::EmbeddedRemoteConfig remoteConfig{world.mainThread()};
    Platform::CloudApp cloud;
};

TEST_F(BalanceTest, TheShippedTreeIsInForceFromCreation) {
    Balance* balance = Create();
    ASSERT_TRUE(balance->GetData()->levelUp);
    EXPECT_EQ(balance->GetData()->lifes->max, 5);
    // The level steps are 100, 150 and 220, so 250 (100 + 150) just reaches level 3, and level 4
    // needs 100 + 150 + 220 = 470. The third step is 220 rather than the plain product 150 * 1.5 =
    // 225, and the total builds on that lower value.
    EXPECT_EQ(balance->GetLevel(250), 3);
    EXPECT_EQ(balance->GetDeltaForLevel(3), 220);
    EXPECT_EQ(balance->GetPlasmaForLevel(4), 470);
    EXPECT_EQ(balance->GetRank(3), 2);
    EXPECT_EQ(balance->RemotePath(), "balance/7");
    EXPECT_EQ(balance->DownloadsCount(), 0) << "the database has no copy yet";
}

TEST_F(BalanceTest, EveryOnlineCopyReplacesTheWholeTree) {
    Balance* balance = Create();
    auto shipped = balance->GetData();
    Publish(R"({"lifes": {"m": 3}, "somethingNew": {"x": 1}})");
    EXPECT_EQ(balance->DownloadsCount(), 1);
    EXPECT_EQ(balance->GetData()->lifes->max, 3);
    EXPECT_FALSE(balance->GetData()->levelUp) << "no field is kept from the tree it replaced";
    // Without levelUp there is no level curve, so even 5000 gives level 1.
    EXPECT_EQ(balance->GetLevel(5000), 1);
    // The old tree is read after the swap: a new copy has to come in as a new tree, since editing
    // the current one in place would turn this 5 into 3.
    EXPECT_EQ(shipped->lifes->max, 5) << "a reader holding the old tree keeps it unchanged";
    Publish(R"({"lifes": {"m": 4}})");
    // An unchanged value is delivered again, so the count reaches 3 with only two different online
    // trees; it does not tell how often the content changed.
    Publish(R"({"lifes": {"m": 4}})");
    EXPECT_EQ(balance->DownloadsCount(), 3) << "every delivery counts";
    EXPECT_EQ(balance->GetData()->lifes->max, 4);
}

TEST_F(BalanceTest, ACopyThatIsNotATreeIsIgnoredWithAnErrorLine) {
    Balance* balance = Create();
    auto before = balance->GetData();
    // The entries fail in different places: a record given as a string, a list and a number at the
    // top level, and offers given as an object instead of a list. The log capture is new for each,
    // so an earlier error line cannot satisfy a later check.
    for (const char* bad : {R"({"lvlUp": "x"})", "[1, 2]", "5", R"({"offers": {"id": 21}})"}) {
        Engine::LogCapture log;
        Publish(bad);
        EXPECT_TRUE(log.ContainsError("[Balance] The online balance \"balance/7\" is not a balance tree")) << bad;
        EXPECT_EQ(balance->GetData(), before) << bad;
    }
    Publish("null");
    EXPECT_EQ(balance->GetData(), before) << "a removed copy is ignored";
    // Neither the four refused copies nor the removal count as downloads.
    EXPECT_EQ(balance->DownloadsCount(), 0);
}

TEST_F(BalanceTest, DownloadReadsTheCopyOnceAndAppliesItLikeADelivery) {
    // The value is stored before the component exists, so the first download comes from
    // subscribing and not from a later change.
    database.SetValue("balance/7", R"({"lifes": {"m": 9}})");
    Balance* balance = Create();
    world.Step(1.0 / 60);
    ASSERT_EQ(balance->DownloadsCount(), 1) << "the subscription delivers the copy there is";
    // Reads under "balance" now end as Faulted until the same call with Succeeded lifts it. The
    // stored value stays the same throughout, so the count is what shows whether a read was
    // applied.
    database.FailPaths("balance", Platform::TaskStatus::Faulted);
    balance->Download();
    world.Step(1.0 / 60);
    EXPECT_EQ(balance->DownloadsCount(), 1) << "a failed read changes nothing";
    database.FailPaths("balance", Platform::TaskStatus::Succeeded);
    balance->Download();
    world.Step(1.0 / 60);
    EXPECT_EQ(balance->DownloadsCount(), 2);
    EXPECT_EQ(balance->GetData()->lifes->max, 9);
}

TEST_F(BalanceTest, AShippedAssetThatCannotBeReadLeavesAnEmptyTree) {
    // An asset without a value means that none is registered. withBuild defaults to true; the last
    // case turns it off and uses a good asset, so that only the absent settings can cause its
    // error.
    struct Case {
        std::optional<std::string> asset;
        const char* error;
        bool withBuild = true;
    } cases[] = {
        {std::nullopt, "[Balance] No shipped balance asset \"balance/balance.txt\""},
        {"bm90IGVuY2lwaGVyZWQ=", "[Balance] The shipped balance cannot be deciphered with this build's key"},
        {*crypto.AESEncryption(R"({"lvlUp": 5})"), "[Balance] The shipped balance is not a balance tree"},
        {*crypto.AESEncryption(R"({"lvlUp": {"c": 1e400}})"),
         "[Balance] The shipped balance is not a balance tree: not valid JSON: number overflow parsing '1e400' at line 1, "
         "column 21 (byte offset 20)"},
        {*crypto.AESEncryption(std::string(1000, '[')), "not valid JSON: nested deeper than 64 levels"},
        {std::string(Balance::kMaxBytes + 1, 'A'),
         "[Balance] The shipped balance is refused: it is 4194305 bytes, more than any balance (4194304)"},
        {*crypto.AESEncryption(kShipped), "[Balance] The shipped balance cannot be deciphered: there are no build settings",
         false},
    };
    // In the overflow case 1e400 fills offsets 16 to 20 of the text, so the error points at its
    // last digit: offset 20, or column 21 counted from 1. The oversized case is one byte above the
    // limit, 4194304 + 1.
    for (const Case& c : cases) {
        Engine::World other;
        if (c.withBuild) AddBuild(other, crypto);
        if (c.asset) other.resources().RegisterText(Balance::kShippedAsset, *c.asset);
        Engine::LogCapture log;
        // No frame is stepped: the error is logged and the empty tree is in force by the time
        // AddComponent returns.
        auto* balance = other.CreateObject("Balance")->AddComponent<Balance>();
        EXPECT_TRUE(log.ContainsError(c.error)) << c.error << "\n" << Engine::Join(log.Texts(), "\n");
        EXPECT_FALSE(balance->GetData()->levelUp);
        EXPECT_EQ(balance->GetLevel(1000), 1);
    }
}

TEST_F(BalanceTest, AnOnlineCopyFarLargerThanAnyBalanceIsRefused) {
    Balance* balance = Create();
    auto before = balance->GetData();
    Engine::LogCapture log;
    // The filler alone is 4194304 bytes. The reported size adds 10 for {"pad":""} without the
    // space after the colon, so it is the compact form of the value that is measured, not the text
    // as published.
    Publish(R"({"pad": ")" + std::string(Balance::kMaxBytes, 'x') + R"("})");
    EXPECT_TRUE(log.ContainsError("[Balance] The online balance \"balance/7\" is refused: it is 4194314 bytes, more "
                                  "than any balance (4194304); the balance in force stays"))
        << Engine::Join(log.Texts(), "\n").substr(0, 500);
    EXPECT_EQ(balance->GetData(), before);
}

// Each game deciphers its shipped copy with its own build's key.
TEST_F(BalanceTest, GamesWithDifferentKeysRunInOneProcess) {
    // The fixture's world and this one use different keys side by side. Each component has to keep
    // the cipher of its own world's build settings; one shared by the process would leave one of
    // the two assets unreadable.
    Velorin::Crypto otherKey = Testing::BuildCrypto();
    Engine::World other;
    AddBuild(other, otherKey);
    other.resources().RegisterText(Balance::kShippedAsset, *otherKey.AESEncryption(R"({"lifes": {"m": 8}})"));
    auto* theirs = other.CreateObject("Balance")->AddComponent<Balance>();
    Balance* ours = Create();
    EXPECT_EQ(theirs->GetData()->lifes->max, 8);
    EXPECT_EQ(ours->GetData()->lifes->max, 5);
    EXPECT_EQ(theirs->crypto.key, otherKey.key);
    EXPECT_EQ(ours->crypto.key, crypto.key);
}

TEST_F(BalanceTest, DebugToolsLogLevelsAndExposeTheOffers) {
    Balance* balance = Create();
    Engine::LogCapture log;
    balance->LevelLog();
    balance->DeltaLog();
    auto texts = log.Texts();
    // The two logs give 50 lines each, starting at level 1: index 1 is level 2 with its total of
    // 100, and index 53 is the fourth line of the second log, level 4 with its step of 330.
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts[1], "2 - 100");
    EXPECT_EQ(texts[53], "4 - 330");
    Publish(R"({"offers": [{"id": 21, "p": 0}, {"id": 22, "p": 150}]})");
    balance->ExposeOffers();
    EXPECT_EQ(balance->offersData.size(), 2u);
    // Fields absent from the published offers are written with their defaults, cs false and r 0,
    // and the keys come out in alphabetical order.
    EXPECT_EQ(balance->ExposedOffersToJson(), R"({"offers":[{"cs":false,"id":21,"p":0,"r":0},{"cs":false,"id":22,"p":150,"r":0}]})");
}

// The real start-up: the "Balance" object of the "System" scene carries the shipped balance and follows
// "balance/{balanceIndex}" of the build settings.
TEST_F(BalanceTest, TheStartUpLoadsTheShippedBalanceAndFollowsTheOnlineCopy) {
    Engine::World game;
    game.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
    Platform::EmbeddedDatabase db{game.mainThread()};
    // The fixture's cloud is pointed at a database on this game's main thread, so deliveries run
    // when this game is stepped and not the fixture's world.
    cloud.database = &db;
    game.SetService(&cloud);
    std::string error;
    Engine::GameObject* root =
        Content::BuildStartupScene(game, Testing::ReadAll(VELORIN_SOURCE_DIR "/config/build.json"), error);
    ASSERT_TRUE(root) << error;
    Framework::Director* director = Framework::Director::Of(game);
    ASSERT_TRUE(director);
    Balance* balance = nullptr;
    // The scene loads over several frames, so the lookup is repeated for up to 600 of them, ten
    // seconds of game time, until the component is found and has its director.
    for (int frame = 0; frame < 600 && !(balance && balance->director); ++frame) {
        game.Step(1.0 / 60);
        balance = director->Get<Balance>("Balance");
    }
    ASSERT_TRUE(balance) << "the System scene holds the Balance";
    ASSERT_TRUE(balance->GetData()->levelUp);
    // An exact count: adding an offer to the shipped balance or removing one means changing this
    // number too.
    EXPECT_EQ(balance->GetData()->offers.size(), 12u);
    EXPECT_EQ(balance->RemotePath(), "balance/1");
    db.SetValue("balance/1", R"({"lifes": {"m": 2}})");
    for (int frame = 0; frame < 3; ++frame) game.Step(1.0 / 60);
    EXPECT_EQ(balance->DownloadsCount(), 1);
    EXPECT_EQ(balance->GetData()->lifes->max, 2);
    // db is declared after game and is therefore destroyed first, so the scene that follows it is
    // taken down while it still exists.
    game.Destroy(root);
    game.Step(1.0 / 60);
}

TEST(StartupSettingsTest, BuildSettingsWithoutACryptoKeyStopTheStartUp) {
    Engine::World game;
    std::string error;
    // A bad key is refused with a null root and a message instead of a scene that would later fail
    // to decipher its balance.
    EXPECT_EQ(Content::BuildStartupScene(game, R"({"appVersion": "1.0", "crypto": {"key": "k", "iv": "v"}})", error),
              nullptr);
    EXPECT_EQ(error, "the crypto key must be 32 ASCII characters (it has 1 bytes)");
}

}  // namespace

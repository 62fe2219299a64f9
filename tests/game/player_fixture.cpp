/*
 * Builds a world of its own in which the player controller runs against scripted and embedded
 * services. Scripted calls record the request at once but post the answer to the main-thread
 * queue, so a test sees a result only after Settle has stepped some frames. The constructor puts
 * the data path, texts, cloud, build settings and balance in place before a player is made, since
 * MakePlayerWith wakes the player with them. The profile helpers use the key and IV given to the
 * build settings, so a test and the player can read each other's files.
 */
#include "player_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/paths.h"
#include "tests/support/test_support.h"
#include "framework/build.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "game/progress/crypto.h"
#include "game/progress/player.h"

namespace Testing {
namespace {
// 32 characters make an AES-256 key and the IV's 16 fill one AES block; other lengths would not
// fit.
const char* const kKey = "0123456789abcdefghijklmnopqrstuv";
const char* const kIv = "ABCDEFGHIJKLMNOP";

Velorin::Crypto TestCipher() { return {kKey, kIv}; }
}  // namespace

void ScriptedFunctions::Call(const std::string& name, const std::string& dataJson,
                             std::function<void(const Platform::Answer<std::string>&)> done) {
    calls.push_back({name, dataJson});
    Platform::Answer<std::string> answer = Platform::Answer<std::string>::Fault("no backend");
    // Answers go out front first whatever function is named: with one scripted, the first of two
    // calls gets it and the second faults.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    queue_.Post([done = std::move(done), answer] { done(answer); });
}

void ScriptedWebRequest::Get(const std::string& url, std::function<void(const Platform::Answer<std::string>&)> done) {
    urls.push_back(url);
    // The answer is copied when the request is made, so changing it later leaves a pending request
    // as it was.
    queue_.Post([done = std::move(done), answer = answer] { done(answer); });
}

PlayerWorld::PlayerWorld()
    : dir(Testing::TempDir(std::string("player_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    Engine::SetPersistentDataPath(dir);
    world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
    EXPECT_TRUE(localization.Load());
    world.SetService(&localization);
    cloud.database = &database;
    cloud.auth = &auth;
    cloud.functions = &functions;
    world.SetService(&cloud);

    build = world.CreateObject("Build")->AddComponent<::Build>();
    build->cryptoKey = kKey;
    build->cryptoIv = kIv;
    build->appVersion = "1.2.3";
    balance = world.CreateObject("Balance")->AddComponent<Velorin::Balance>();
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    tree->lifes = Velorin::Data::LifesData{5, 600, 4};
    tree->cloudFairIndex = 3;
    balance->balanceData = tree;
}

PlayerWorld::~PlayerWorld() {
    // cloud and localization are declared after world and so die before it; clearing them here
    // keeps the world from pointing at dead members.
    world.ClearService(&cloud);
    world.ClearService(&localization);
    Engine::SetPersistentDataPath({});
    std::filesystem::remove_all(dir);
}

Velorin::Player* MakePlayerWith(Engine::World& world, Platform::DeviceClock& clock, Platform::WebRequest& web,
                                Engine::Random& random, Velorin::Balance* balance,
                                const std::function<void(Velorin::Player&)>& configure) {
    Engine::GameObject* go = world.CreateObject("Player", nullptr, false);
    auto* player = go->AddComponent<Velorin::Player>();
    player->deviceClock = &clock;
    player->webRequest = &web;
    player->random = &random;
    player->deviceRegion = "";
    player->balance = balance;
    // Runs after the defaults, so configure can replace any of them.
    if (configure) configure(*player);
    go->SetActive(true);
    return player;
}

Velorin::Player* PlayerWorld::MakePlayer(const std::function<void(Velorin::Player&)>& configure) {
    return MakePlayerWith(world, clock, web, random, balance, configure);
}

void PlayerWorld::Settle(int frames) { world.Step(1.0 / 60, frames); }

Velorin::Data::BalanceData& PlayerWorld::Tree() {
    // The tree was made as a non-const object in the constructor, which is what makes writing
    // through the cast defined.
    return const_cast<Velorin::Data::BalanceData&>(*balance->balanceData);
}

std::string PlayerWorld::ProfileJson() const {
    std::ifstream in(ProfileFile(), std::ios::binary);
    if (!in) return "";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "?" marks a file that exists but cannot be deciphered, apart from "" for no file.
    return TestCipher().AESDecryption_Unicode(text).value_or("?");
}

void PlayerWorld::WriteProfile(const std::string& json) const {
    std::ofstream(ProfileFile(), std::ios::binary | std::ios::trunc) << *TestCipher().AESEncryption_Unicode(json);
}

void PlayerWorld::SignIn(const std::string& uid) {
    // The auth member's id callback reads nextUid when it is called, so it has to be set before
    // the sign-in.
    nextUid = uid;
    auth.SignInAnonymously({});
    Settle();
}

std::vector<int> Ids(const std::optional<std::u16string>& units) {
    std::vector<int> ids;
    if (units)
        for (char16_t u : *units) ids.push_back(u);
    return ids;
}

}  // namespace Testing

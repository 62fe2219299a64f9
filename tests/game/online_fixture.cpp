/*
 * Gives a test a complete online world with its own folder, services and cloud client, and turns
 * asynchronous cloud calls into plain return values. Both constructors end in Init, which opens
 * the cloud before it makes any component. MakePlayer then adds a player, Settle steps the world
 * until traffic has stopped, and Call, Read and Leaders each wait for one answer. The destructor
 * removes the objects first, then the client, then the services.
 */
#include "online_fixture.h"

#include <gtest/gtest.h>

#include "engine/paths.h"
#include "framework/build.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "platform/cloud/backend_link.h"
#include "platform/cloud/cloud_link.h"
#include "platform/cloud/functions.h"
#include "platform/cloud/database.h"
#include "tests/platform/cloud_fixture.h"
#include "tests/support/test_support.h"

namespace Testing {

namespace {
const char* const kKey = "0123456789abcdefghijklmnopqrstuv";
const char* const kIv = "ABCDEFGHIJKLMNOP";
// 2026-03-01 12:00 on the device's clock face, in microseconds since 1970.
constexpr int64_t kStart = 1772366400LL * 1000000;
}  // namespace

// The folder is named after the running test and the world, so several worlds in one test keep
// apart. current_test_info() is null outside a test, so a world can be made only while one runs.
OnlineWorld::OnlineWorld(const std::string& name, const std::string& url, bool unusableBackend)
    : dir(TempDir(std::string("online_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name)),
      serverUrl(url),
      unusable(unusableBackend),
      googleSignIn(world.mainThread(), DevIdentityFolder()),
      clock(kStart),
      analytics(dir / "analytics.jsonl", clock) {
    Init();
}

// Keeps a pointer to the other world. OpenCloud reads that world's client again at each restart,
// so the other world has to outlive this one's last RestartCloud.
OnlineWorld::OnlineWorld(const std::string& name, const OnlineWorld& sameBackendAs)
    : dir(TempDir(std::string("online_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name)),
      serverUrl(sameBackendAs.serverUrl),
      unusable(false),
      googleSignIn(world.mainThread(), DevIdentityFolder()),
      clock(kStart),
      analytics(dir / "analytics.jsonl", clock),
      sameBackendAs_(&sameBackendAs) {
    Init();
}

void OnlineWorld::Init() {
    world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
    EXPECT_TRUE(localization.Load());
    world.SetService(&localization);
    OpenCloud();
    world.SetService(&cloud);
    world.SetService<Platform::Analytics>(&analytics);
    world.SetService<Platform::GoogleSignIn>(&googleSignIn);

    build = world.CreateObject("Build")->AddComponent<::Build>();
    build->cryptoKey = kKey;
    build->cryptoIv = kIv;
    build->appVersion = "1.2.3";
    build->webClientId = kWebClientId;
    balance = world.CreateObject("Balance")->AddComponent<Velorin::Balance>();
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    tree->lifes = Velorin::Data::LifesData{5, 600, 4};
    // The same number that Leaders sends; a different one here would make it ask for another
    // rating than the players write to.
    tree->cloudFairIndex = 3;
    balance->balanceData = tree;
}

OnlineWorld::~OnlineWorld() {
    // Components go first, while the client and the services they may use still exist. The folder
    // goes last, after the client has let go of it.
    world.DestroyAll();
    client.reset();
    world.ClearService(&cloud);
    world.ClearService(&localization);
    world.ClearService<Platform::Analytics>(&analytics);
    world.ClearService<Platform::GoogleSignIn>(&googleSignIn);
    std::filesystem::remove_all(dir);
}

void OnlineWorld::OpenCloud() {
    if (unusable) {
        client = std::make_unique<Platform::CloudClient>(
            std::make_unique<Platform::UnavailableLink>("the embedded backend cannot be opened: a test said so"),
            world.mainThread(), Platform::CloudClient::Options{});
    } else if (sameBackendAs_ && serverUrl.empty()) {
        // The cast is unchecked: the other world must run on an embedded backend, not on an
        // UnavailableLink. The backend is shared, but the account folder is this world's own, so
        // the two sign in separately.
        auto& shared = static_cast<Platform::BackendLink&>(sameBackendAs_->client->link());
        client = std::make_unique<Platform::CloudClient>(std::make_unique<Platform::BackendLink>(shared.backend()),
                                                         world.mainThread(),
                                                         Platform::CloudClient::Options{dir / "account", ""});
    } else {
        client = serverUrl.empty() ? EmbeddedClient(world.mainThread(), dir) : RemoteClient(world.mainThread(), serverUrl, dir);
    }
    // A failure here leaves only OpenCloud; the caller goes on.
    ASSERT_TRUE(client);
    client->Install(cloud);
}

void OnlineWorld::RestartCloud() {
    // The old client is gone before a new one opens the same folder.
    client.reset();
    OpenCloud();
}

Velorin::Player* OnlineWorld::MakePlayer(const std::function<void(Velorin::Player&)>& configure) {
    // The profile's cache takes the data folder when it is made.
    Engine::SetPersistentDataPath(dir);
    Velorin::Player* player = MakePlayerWith(world, clock, web, random, balance, configure);
    // Set back so that what is made later does not take this world's folder.
    Engine::SetPersistentDataPath({});
    return player;
}

void OnlineWorld::Settle(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int quiet = 0;
    // One quiet round is not enough, because a step may send new calls: quiet, quiet, busy starts
    // again from 0. The limit is real time, while the world advances 1/60 s a round.
    while (quiet < 3 && std::chrono::steady_clock::now() < until) {
        bool idle = client->Flush(std::chrono::milliseconds(100));
        bool nothing = world.mainThread().Pending() == 0;
        world.Step(1.0 / 60, 1);
        quiet = idle && nothing ? quiet + 1 : 0;
    }
    EXPECT_EQ(quiet, 3) << "the cloud did not settle";
}

nlohmann::json OnlineWorld::Call(const std::string& function, const nlohmann::json& data) {
    auto answer = Await<Platform::Answer<std::string>>(world.mainThread(), [&](auto done) {
        client->functions().Call(function, data.dump(), done);
    });
    // Null stands for a timeout as well as for a failed call.
    if (!answer || !answer->Succeeded()) return nullptr;
    return nlohmann::json::parse(answer->value);
}

nlohmann::json OnlineWorld::Read(const std::string& path) {
    auto answer = Await<Platform::Answer<Platform::DataSnapshot>>(world.mainThread(), [&](auto done) {
        client->database().GetValue(path, done);
    });
    // A string rather than null, because null is what an empty path reads as.
    if (!answer || !answer->Succeeded()) return "read failed";
    return nlohmann::json::parse(answer->value.GetRawJsonValue());
}

nlohmann::json OnlineWorld::Leaders(const std::string& board) {
    nlohmann::json portion = Call("getRating", {{"country", board}, {"cloudFairIndex", 3}, {"portion", 0}});
    nlohmann::json leaders = nlohmann::json::array();
    // A failed call is null and gives an empty list. So does an object without "list", since
    // operator[] adds a null there and looping over null does nothing.
    if (portion.is_object())
        for (auto& leader : portion["list"])
            if (!leader.is_null()) leaders.push_back(leader);
    return leaders;
}

}  // namespace Testing

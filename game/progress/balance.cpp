/*
 * Loads the shipped balance once, then lets copies from the online database take its place.
 * Creation runs from whichever hook comes first: it finds the build settings, deciphers the
 * shipped text with their key and subscribes to the remote path; without settings or a database no
 * online copy is followed. Subscription deliveries and Download both end in ApplyRemote, which
 * swaps in a whole new tree or leaves the old one alone. The level queries read the tree in force
 * at the moment of the call, so their answers can change between calls.
 */
#include "game/progress/balance.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/build.h"
#include "game/progress/levels.h"
#include "platform/cloud/cloud_app.h"

namespace Velorin {
namespace {
// The pointer aims into the tree itself, so it is good only while that tree lives; the queries use
// it within one call and do not store it.
const Data::LevelUpData* LevelUp(const Data::BalanceData& tree) {
    return tree.levelUp ? &*tree.levelUp : nullptr;
}

std::string TooLarge(size_t bytes) {
    return Engine::Format("it is {0} bytes, more than any balance ({1})", bytes, Balance::kMaxBytes);
}
}  // namespace

// The director creates its loadables inactive and injects dependencies before their creation hooks run,
// so the tree is loaded when the director first sees this component; Awake covers a Balance made outside
// the director.
void Balance::OnInitiated() { Create(); }
void Balance::Awake() { Create(); }

void Balance::Create() {
    if (created_) return;
    created_ = true;

    // The build has to be found first: ReadShipped takes the key from it and RemotePath the index.
    build = director && director->build ? director->build : world().FindObjectOfType<Build>(true);
    balanceData = ReadShipped();
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    db = Platform::DatabaseReference(cloud ? cloud->database : nullptr, "");
    if (!build) {
        Engine::Log::Error("[Balance] No build settings: the online balance is not followed");
        return;
    }
    if (!db) {
        Engine::Log::Error("[Balance] No database: the online balance is not followed");
        return;
    }
    // The callback holds a weak pointer, which expires when this object and its alive_ are freed;
    // a strong copy would keep the flag alive and the check would always pass.
    std::weak_ptr<bool> alive = alive_;
    subscription_ = db.database()->Subscribe(RemotePath(), [this, alive](const Platform::DataSnapshot& snapshot) {
        if (alive.lock()) ApplyRemote(snapshot);
    });
}

std::shared_ptr<Data::BalanceData> Balance::ReadShipped() {
    auto shipped = std::make_shared<Data::BalanceData>();
    std::string error;
    std::optional<Crypto> cipher = build ? Crypto::FromBuild(*build, error) : std::nullopt;
    if (!cipher) {
        Engine::Log::Error("[Balance] The shipped balance cannot be deciphered: " +
                           (build ? error : std::string("there are no build settings")));
        return shipped;
    }
    crypto = *cipher;
    // The steps stop at the first failure, with one error line for it: the size is checked before
    // deciphering, and deciphering must succeed before parsing.
    std::optional<std::string> asset = world().resources().LoadText(balanceAsset);
    std::optional<std::string> text;
    if (!asset) Engine::Log::Error("[Balance] No shipped balance asset \"" + balanceAsset + "\"");
    else if (asset->size() > kMaxBytes) Engine::Log::Error("[Balance] The shipped balance is refused: " + TooLarge(asset->size()));
    else if (!(text = crypto.AESDecryption(*asset)))
        Engine::Log::Error("[Balance] The shipped balance cannot be deciphered with this build's key");
    else if (!Data::FromJson(*text, *shipped, error))
        Engine::Log::Error("[Balance] The shipped balance is not a balance tree: " + error);
    return shipped;
}

void Balance::OnDestroy() {
    *alive_ = false;
    // At shutdown the services may go before the world; only a database still installed is told.
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    if (subscription_ && db && cloud && cloud->database == db.database()) db.database()->Unsubscribe(subscription_);
    subscription_ = 0;
}

// A balanceIndex of 3 gives "balance/3". Without a build the index falls back to 0, but Create and
// Download return before they would use that path.
std::string Balance::RemotePath() const { return Engine::Format("balance/{0}", build ? build->balanceIndex : 0); }

void Balance::ApplyRemote(const Platform::DataSnapshot& snapshot) {
    const std::string& raw = snapshot.GetRawJsonValue();
    // An online entry that was deleted or holds nothing must not wipe the tree in force.
    if (!snapshot.Exists() || raw.empty() || raw == "null") return;
    if (raw.size() > kMaxBytes) {
        Engine::Log::Error("[Balance] The online balance \"" + RemotePath() + "\" is refused: " + TooLarge(raw.size()) +
                           "; the balance in force stays");
        return;
    }
    // Parsing fills a fresh tree that is swapped in only on success, so a failed parse leaves
    // balanceData untouched and readers holding the old pointer keep a whole tree.
    auto tree = std::make_shared<Data::BalanceData>();
    std::string error;
    if (!Data::FromJson(raw, *tree, error)) {
        Engine::Log::Error("[Balance] The online balance \"" + RemotePath() + "\" is not a balance tree (" + error +
                           "); the balance in force stays");
        return;
    }
    balanceData = std::move(tree);
    downloadsCount_ += 1;
}

void Balance::Download() {
    if (!db || !build) return;
    std::weak_ptr<bool> alive = alive_;
    db.Child(RemotePath()).GetValue([this, alive](const Platform::Answer<Platform::DataSnapshot>& answer) {
        if (alive.lock() && answer.Succeeded()) ApplyRemote(answer.value);
    });
}

int32_t Balance::GetLevel(int64_t totalScore) const {
    const auto* up = LevelUp(*balanceData);
    return up ? Levels::GetLevel(*up, totalScore) : 1;
}

int64_t Balance::GetDeltaForLevel(int32_t level) const {
    const auto* up = LevelUp(*balanceData);
    return up ? Levels::GetDeltaForLevel(*up, level) : 0;
}

int64_t Balance::GetPlasmaForLevel(int32_t level) const {
    const auto* up = LevelUp(*balanceData);
    return up ? Levels::GetPlasmaForLevel(*up, level) : 0;
}

int32_t Balance::GetRank(int32_t level) const {
    const auto* up = LevelUp(*balanceData);
    return up ? Levels::GetRank(*up, level) : 1;
}

void Balance::DeltaLog() const {
    if (const auto* up = LevelUp(*balanceData))
        for (auto& line : Levels::DeltaLines(*up)) Engine::Log::Info(line);
}

void Balance::LevelLog() const {
    if (const auto* up = LevelUp(*balanceData))
        for (auto& line : Levels::LevelLines(*up)) Engine::Log::Info(line);
}

// Takes a copy, so a tree arriving later does not change the exposed list. Until this has run,
// ExposedOffersToJson writes whatever offersData already holds, at first an empty list.
void Balance::ExposeOffers() { offersData = balanceData->offers; }

std::string Balance::ExposedOffersToJson() const {
    std::string json = Data::ToJson(offersData);
    Engine::Log::Info("[Balance] Exposed offers: " + json);
    return json;
}

}  // namespace Velorin

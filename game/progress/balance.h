#pragma once
// The owner of the balance tree. At creation it reads the shipped, enciphered copy, then follows the copy
// in the online database at "balance/{balanceIndex}": every copy that arrives replaces the whole tree.
// A copy that is not a tree is ignored with an error line and the tree in force stays. Lives in the
// director's "System" scene under the name "Balance".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/progress/crypto.h"
#include "platform/cloud/database.h"

class Build;

namespace Velorin {

class Balance : public Framework::Director::Notified {
public:
    static constexpr const char* kShippedAsset = "balance/balance.txt";
    // Far more than any balance, shipped or online; a larger copy is refused unparsed.
    static constexpr size_t kMaxBytes = 4 << 20;
    // Resource path of the shipped text asset.
    std::string balanceAsset = kShippedAsset;
    // The tree in force; never changed in place, only replaced.
    std::shared_ptr<const Data::BalanceData> balanceData = std::make_shared<Data::BalanceData>();
    std::vector<Data::OfferData> offersData;  // the debug tools' copy
    Engine::Handle<Build> build;
    // The cipher of the shipped copy, from the build's settings.
    Crypto crypto;
    Platform::DatabaseReference db;

    // Readers that keep the pointer keep their tree; a later copy does not change it.
    std::shared_ptr<const Data::BalanceData> GetData() const { return balanceData; }
    // Remote copies applied since start.
    int32_t DownloadsCount() const { return downloadsCount_; }
    void SetDownloadsCount(int32_t count) { downloadsCount_ = count; }
    // Reads the remote copy once and applies it like a change of the subscription.
    void Download();
    // The remote copy's path, "balance/{0}" with the build's balance index.
    std::string RemotePath() const;
    // A value delivered from the database: null or empty is ignored.
    void ApplyRemote(const Platform::DataSnapshot& snapshot);

    // Level arithmetic on the tree in force (levels.h); a tree without "lvlUp" has level 1 for every score.
    int32_t GetLevel(int64_t totalScore) const;
    int64_t GetDeltaForLevel(int32_t level) const;
    int64_t GetPlasmaForLevel(int32_t level) const;
    int32_t GetRank(int32_t level) const;

    // Debug tools: the deltas or the cumulative starts of levels 1 to 50, one line each.
    void DeltaLog() const;
    void LevelLog() const;
    void ExposeOffers();
    // The exposed offers as {"offers": [...]}, ready to paste into a tree; also logged.
    std::string ExposedOffersToJson() const;

protected:
    void OnInitiated() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Create();
    // The shipped copy, or an empty tree (with an error line) when it cannot be read.
    std::shared_ptr<Data::BalanceData> ReadShipped();

    bool created_ = false;
    int32_t downloadsCount_ = 0;
    Platform::SubscriptionId subscription_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velorin

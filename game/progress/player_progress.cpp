// Gems, the score totals and the end of a run: the best result and what each rating receives.
#include "engine/log.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"

namespace Velorin {

void Player::AddGems(int64_t count) {
    auto data = GetData();
    if (!data) return;
    data->gems += count;
    UploadProfile();
    GemsChanged.Invoke(data->gems);
    LogEvent("earn_virtual_currency", {{"value", std::to_string(count)}});
}

// Adds to the totals in memory without saving or announcing them; CompleteMission saves the cache
// after calling it.
void Player::AddScore(int64_t score, double time) {
    auto data = GetData();
    if (!data) return;
    data->totalScore += score;
    data->totalTime += time;
}

// The pointer leads into the record's own map: it is null before the first stored run and must not
// be kept once the map is replaced.
const Data::ResultData* Player::BestResult() const {
    auto data = GetData();
    if (!data) return nullptr;
    auto it = data->completedMissions.find(kMissionKey);
    return it == data->completedMissions.end() ? nullptr : &it->second;
}

void Player::CompleteMission(int64_t score, double time, std::function<void()> onMissionBetterResult, bool compete,
                             RatingCompleted onGlobalCompleted, RatingCompleted onLocalCompleted,
                             RatingCompleted onDailyCompleted, RatingFaulted onGlobalFaulted,
                             RatingFaulted onLocalFaulted, RatingFaulted onDailyFaulted) {
    auto data = GetData();
    if (!data) {
        Engine::Log::Error("[Player] A run ended without a player record");
        return;
    }
    AddScore(score, time);
    const Data::ResultData* best = BestResult();
    // A higher score wins, and on equal scores the shorter time: 500 in 40 s replaces 500 in 45 s,
    // while an equal time replaces nothing.
    bool newBest = !best || best->score < score || (best->score == score && best->time > time);
    if (newBest) {
        // The change is made on a copy and moved in after onMissionBetterResult, so that handler
        // still finds the former best in the record.
        auto missions = data->completedMissions;
        Data::ResultData result;
        result.score = score;
        result.time = time;
        const Data::BalanceData* tree = BalanceTree();
        result.balanceFairIndex = tree ? tree->cloudFairIndex : 0;
        result.skinId = GetSkinId();
        missions[kMissionKey] = result;
        if (onMissionBetterResult) onMissionBetterResult();
        data->completedMissions = std::move(missions);
        CompletedMissionsChanged.Invoke(data->completedMissions);
    }
    SaveCache();

    // A best result goes to the global and country boards until the server has confirmed it there; after
    // that they rank this run alone. The daily board always gets this run.
    best = BestResult();
    const int32_t skin = GetSkinId();
    const std::string pid = Id.value_or("");
    RatingEntry run{pid, score, time, skin};
    RatingEntry stored{pid, best->score, best->time, skin};
    // With an unconfirmed best of 900 and a run of 400, the global board gets 900 and the daily
    // one 400; once 900 is confirmed, both get 400.
    pushRecordGlobal = newBest || !best->pushedGlobal;
    pushRecordLocal = newBest || !best->pushedLocal;
    globalLeader = pushRecordGlobal ? stored : run;
    localLeader = pushRecordLocal ? stored : run;
    dailyLeader = run;

    // Kept even when compete is false, so that a later CompeteInRatings or Repush call can use
    // them.
    onGlobalRatingCompleted = std::move(onGlobalCompleted);
    onLocalRatingCompleted = std::move(onLocalCompleted);
    onDailyRatingCompleted = std::move(onDailyCompleted);
    onGlobalRatingFaulted = std::move(onGlobalFaulted);
    onLocalRatingFaulted = std::move(onLocalFaulted);
    onDailyRatingFaulted = std::move(onDailyFaulted);
    if (compete) CompeteInRatings();
}

}  // namespace Velorin

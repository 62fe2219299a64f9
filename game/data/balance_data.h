#pragma once
// The balance tree: every number that tunes the game. Plain records; a record-valued field is absent when
// its key is missing, and a remote copy replaces the whole tree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/offer_data.h"
#include "game/data/rain_data.h"
#include "game/data/rocket_data.h"
#include "game/data/ufo_data.h"

namespace Velorin::Data {

struct LifesData {
    int32_t max = 0;          // "m": lives when full
    double refillTime = 0;    // "rt": seconds per life
    float penaltyTime = 4;    // "pt": carried, not read
};

struct RatingData {
    int32_t size = 50;  // "s": carried, not read
    float delay = 5;    // "d": seconds handed to the deferred filler of rating lists
    int32_t top = 0;    // "top": carried, not read
    int32_t radius = 0; // "r": carried, not read
};

struct SaleData {  // carried, not read
    int32_t interval = 0;        // "i"
    int32_t equipThresholt = 0;  // "et"
    int32_t gemsThresholt = 0;   // "gt"
};

struct LevelUpData {
    int32_t delta = 0;  // "d": score from level 1 to 2; at least 1
    float coef = 0;     // "c": growth per level; at least 1
    int32_t rank = 0;   // "r": levels per rank; at least 1
};

struct FixedDelta {
    float minDelta = 0;   // "mindt": physics step of a fast device
    float maxDelta = 0;   // "maxdt": physics step of a slow device
    int32_t minFps = 0;   // "minFps"
    int32_t maxFps = 0;   // "maxFps"
};

struct Optimization {
    float calcTime = 0;      // "ct": seconds of play over which the frame rate is measured
    int32_t noStarsFps = 0;  // "nsFps": carried, not read
};

struct Syringe {
    float delay = 0;  // "d": seconds before the bunch a destroyed UFO drops spreads out
    float life = 0;   // "l": seconds after which the unseen bunch leaves
};

struct RotationsData {
    bool enabled = false;  // "e": belts of a loaded shuffle rotate
    float speedCoef = 0;   // "c"
};

struct StickData {
    float radius = 0;        // "r": canvas units
    float biasPercents = 0;  // "bp": fraction of the radius that does not turn the rocket
};

struct BalanceData {
    std::optional<LifesData> lifes;            // "lifes"
    std::vector<float> starsPercents;          // "starsPercents": star marks along the score bar, 0..1
    int32_t leaderboardSize = 50;              // "leaderboardSize": carried, not read
    float leaderboardDelay = 5;                // "leaderboardDelay": carried, not read
    std::optional<RatingData> rating;          // "rating"
    float playerDelay = 5;                     // "pld"
    std::optional<RocketData> rocket;          // "rocket"
    std::optional<UfoData> ufo;                // "ufo"
    std::optional<UltaSpeedData> ultaSpeed;    // "ultaSpeed"
    std::optional<DamageData> damage;          // "dmg"
    bool gdpr = false;                         // "gdpr": carried, not read
    bool ads = false;                          // "ads": interstitials between runs allowed
    int32_t fairIndex = 0;                     // "fairIndex": carried, not read
    int32_t cloudFairIndex = 0;                // "cloudFairIndex": the ratings period
    std::vector<int32_t> reminderTimes;        // "remt": shift in hours, then the hours of the day
    int64_t rateInterval = 0;                  // "ratei"
    std::optional<SaleData> sale;              // "sale"
    int64_t shuffleInterval = 0;               // "shi": total score per map shuffle
    int64_t adsStart = 0;                      // "adsStart": total score from which a restart spends a life
    int64_t nicknameInterval = 0;              // "ni"
    float nicknameForceProbability = 0;        // "nfp": carried, not read
    int64_t plasmaPerGem = 0;                  // "pgm"
    std::vector<OfferData> offers;             // "offers"
    std::vector<ShopOfferData> shop;           // "shop"
    std::vector<StoreOfferData> store;         // "store"
    std::vector<int32_t> calendar;             // "calendar": gems by day, at least two entries
    std::optional<LevelUpData> levelUp;        // "lvlUp"
    int32_t blurTresholt = 0;                  // "blur": carried, not read
    std::optional<FixedDelta> fixedDelta;      // "fixedDelta"
    std::optional<Optimization> optimization;  // "opt"
    std::optional<Syringe> syringe;            // "syringe"
    std::optional<RainsData> rains;            // "rains"
    std::optional<RotationsData> rotations;    // "rotations"
    std::optional<StickData> stick;            // "stick"
    int32_t bunchesCount = 0;                  // "bnchCnt": plasma bunches added when the map is emptied
};

// The tree as JSON, one line or indented.
std::string ToJson(const BalanceData& balance, int indent = -1);
// Reads a tree; false with the reason in error when the text is not one (out is then unchanged).
bool FromJson(std::string_view text, BalanceData& out, std::string& error);

}  // namespace Velorin::Data

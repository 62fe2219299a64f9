// The game's own statistics in the database, under the analytics generation: how many players reached
// their n-th counted launch, and how many measured which frame rate. Counted by transactions, so
// increments of many clients at once are not lost.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/format.h"
#include "engine/log.h"
#include "game/app.h"
#include "game/progress/player.h"

namespace Velorin {
namespace {

// Sets an absent counter to 1 and adds 1 to a present one; anything that is not a count starts at 1.
std::optional<std::string> Increment(const std::string& current) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(current.data(), current.data() + current.size(), value);
    if (ec != std::errc() || end != current.data() + current.size() || value < 0 || value == INT64_MAX) value = 0;
    return std::to_string(value + 1);
}

}  // namespace

bool Player::CalcAnalytics() const {
    App* app = app_.Get();
    return !(app && app->IsDevelopment());
}

void Player::CalcRetention() {
    if (!CalcAnalytics() || !profile) return;
    if (profile->calcRetention58 == 0) {
        auto data = GetData();
        bool existing = profile->sessionNumber58 > 0 || (data && data->totalScore > 0);
        profile->calcRetention58 = existing ? 2 : 1;
    }
    if (profile->calcRetention58 == 1) {
        profile->sessionNumber58 += 1;
        AddSelfRetention();
    }
    if (profile->calcRetention58 != 2) SaveCache();
}

void Player::AddSelfRetention() {
    if (!db || !profile) return;
    db.database()->RunTransaction(Engine::Format("analytics/{0}/sessions/{1}", kAnalytics, profile->sessionNumber58),
                                  Increment);
}

void Player::CalcFpsSpread(float fps) {
    if (!CalcAnalytics() || !db || !std::isfinite(fps) || fps < 0) return;
    int64_t bucket = static_cast<int64_t>(std::floor(fps / 10)) * 10;
    db.database()->RunTransaction(Engine::Format("analytics/{0}/fps/{1}", kAnalytics, bucket), Increment);
}

void Player::MemFps(int32_t fps) {
    if (auto data = GetData()) data->fps = fps;
}

}  // namespace Velorin

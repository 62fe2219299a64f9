// The game's own statistics in the database, under the analytics generation: how many players reached
// their n-th counted launch, and how many measured which frame rate. Counted by transactions, so
// increments of many clients at once are not lost. The summary is read back when the controller is
// enabled; a return after more than an hour away counts as a launch.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/application.h"
#include "engine/world.h"
#include "game/app.h"
#include "game/progress/player.h"
#include "platform/device_clock.h"

namespace Velorin {
std::optional<std::string> Player::CountOneMore(const std::string& current) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(current.data(), current.data() + current.size(), value);
    if (ec != std::errc() || end != current.data() + current.size() || value < 0 || value == INT64_MAX) value = 0;
    return std::to_string(value + 1);
}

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
                                  CountOneMore);
}

void Player::CalcFpsSpread(float fps) {
    if (!CalcAnalytics() || !db || !std::isfinite(fps) || fps < 0) return;
    int64_t bucket = static_cast<int64_t>(std::floor(fps / 10)) * 10;
    db.database()->RunTransaction(Engine::Format("analytics/{0}/fps/{1}", kAnalytics, bucket), CountOneMore);
}

void Player::MemFps(int32_t fps) {
    if (auto data = GetData()) data->fps = fps;
}

void Player::ReadAnalytics() {
    if (!db) return;
    db.Child(Engine::Format("analytics/{0}", kAnalytics)).GetValue(Guarded([this](const Platform::Answer<Platform::DataSnapshot>& answer) {
        if (!answer.Succeeded() || !answer.value.Exists()) return;
        auto read = std::make_shared<Data::AnalyticsData>();
        std::string error;
        if (Data::FromJson(answer.value.GetRawJsonValue(), *read, error)) analytics_ = read;
        else Engine::Log::Error("[Player] The statistics are unreadable: " + error);
    }));
}

void Player::Update() {
    bool focused = world().application().hasFocus;
    if (focused != focused_) OnApplicationFocus(focused);
}

void Player::OnApplicationFocus(bool focused) {
    focused_ = focused;
    int64_t now = deviceClock ? deviceClock->UtcNowMillis() : 0;
    if (!focused) {
        wasUnfocused = now;
        return;
    }
    if (now - wasUnfocused > kRelaunchAfterMs) CalcRetention();
}

}  // namespace Velorin

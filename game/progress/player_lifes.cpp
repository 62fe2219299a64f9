// Lives: each spent life moves the refill moment on by the refill time, and the lives come back one per
// refill time, counted on the device's local clock.
#include <algorithm>
#include <cmath>

#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "platform/device_clock.h"

namespace Velorin {
namespace {

constexpr double kMicros = 1e6;

struct Tuning {
    int32_t max = 0;
    double refillSeconds = 0;
};

Tuning LifesTuning(const Data::BalanceData* tree) {
    if (!tree || !tree->lifes) return {};
    return {tree->lifes->max, tree->lifes->refillTime};
}

// Refills still to come: a remaining time of exactly k refill times is k refills, so the count rises at
// the very moment the cooldown reaches zero.
int64_t PendingRefills(double remainingSeconds, double refillSeconds) {
    if (remainingSeconds <= 0 || refillSeconds <= 0) return 0;
    return static_cast<int64_t>(std::ceil(remainingSeconds / refillSeconds));
}

}  // namespace

Player::LocalMicros Player::GetCurrentServerTime() const { return deviceClock->LocalNowMicros(); }

int32_t Player::GetLifesMax() const { return LifesTuning(BalanceTree()).max; }

int32_t Player::GetLifesCount() const {
    Tuning t = LifesTuning(BalanceTree());
    LocalMicros now = GetCurrentServerTime();
    if (lifesRefillMoment <= now) return t.max;
    double remaining = (lifesRefillMoment - now) / kMicros;
    return static_cast<int32_t>(t.max - PendingRefills(remaining, t.refillSeconds));
}

double Player::GetCooldownTimeSpan() const {
    Tuning t = LifesTuning(BalanceTree());
    LocalMicros now = GetCurrentServerTime();
    if (lifesRefillMoment <= now || t.refillSeconds <= 0) return 0;
    double remaining = (lifesRefillMoment - now) / kMicros;
    // In (0, refill time]: the part of the remaining time that belongs to the refill under way.
    return remaining - static_cast<double>(PendingRefills(remaining, t.refillSeconds) - 1) * t.refillSeconds;
}

float Player::GetCooldownTimeProgress() const {
    Tuning t = LifesTuning(BalanceTree());
    if (t.refillSeconds <= 0) return 1;
    return std::clamp(static_cast<float>(1 - GetCooldownTimeSpan() / t.refillSeconds), 0.0f, 1.0f);
}

void Player::SpendLife() {
    auto data = GetData();
    if (!data || GetLifesCount() <= 0) return;
    Tuning t = LifesTuning(BalanceTree());
    LocalMicros now = GetCurrentServerTime();
    if (lifesRefillMoment < now) lifesRefillMoment = now;
    lifesRefillMoment += static_cast<LocalMicros>(t.refillSeconds * kMicros);
    // The record keeps whole milliseconds; the moment in memory is rebuilt from them.
    int64_t millis = lifesRefillMoment / 1000;
    data->lifesRefillMoment = millis;
    lifesRefillMoment = millis * 1000;
    EnergyRefillMomentChanged.Invoke(millis);
}

void Player::RefillLifes() {
    auto data = GetData();
    if (data) data->lifesRefillMoment = 0;
    lifesRefillMoment = 0;
    EnergyRefillMomentChanged.Invoke(int64_t{0});
}

}  // namespace Velorin

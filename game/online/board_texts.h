#pragma once
// The texts the board screens show: run times, the daily countdown, dates and localized terms.
#include <cstdint>
#include <string>

namespace Engine {
class World;
}

namespace Velorin {

struct UtcDate;

// "<sprite=\"Plasma\" index=0>9800".
std::string ScoreText(int64_t score);
// "<sprite=\"Time\" index=0>1:05.37": whole minutes, seconds and hundredths (never rounded up).
std::string RunTimeText(double seconds);
// "<sprite=\"Time\" index=0>7:04:09" for what is left of a day; 0:00:00 once it is over.
std::string CountdownText(int64_t millis);
// The term in the current language, or the term itself.
std::string Translate(const Engine::World& world, const std::string& term);
// "17 May 2024" with the localized month.
std::string DateText(const Engine::World& world, const UtcDate& date);

}  // namespace Velorin

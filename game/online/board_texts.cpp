/*
 * Builds the display strings of the boards from plain numbers, putting sprite tags before scores
 * and times and looking up month names in the localization.
 */
#include "game/online/board_texts.h"

#include <cmath>
#include <cstdio>

#include "engine/format.h"
#include "game/online/utc_date.h"
#include "platform/localization.h"

namespace Velorin {

std::string ScoreText(int64_t score) {
    return "<sprite=\"Plasma\" index=0>" + std::to_string(score);
}

std::string RunTimeText(double seconds) {
    // Rounding to milliseconds first keeps floating-point error from losing a hundredth: 0.29 *
    // 100 would truncate to 28. For 65.379 s, 65379 / 10 gives 6537, shown as 1:05.37. Negative,
    // infinite and NaN times become 0.
    int64_t centis =
        std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(std::llround(seconds * 1000) / 10) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(centis / 6000),
                  static_cast<long long>(centis / 100 % 60), static_cast<long long>(centis % 100));
    return std::string("<sprite=\"Time\" index=0>") + text;
}

std::string CountdownText(int64_t millis) {
    // Part seconds are cut off: 25449500 ms gives 25449 s, shown as 7:04:09. Hours do not wrap at
    // 24.
    int64_t seconds = millis > 0 ? millis / 1000 : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return std::string("<sprite=\"Time\" index=0>") + text;
}

std::string Translate(const Engine::World& world, const std::string& term) {
    const Platform::Localization* localization = Platform::Localization::Of(world);
    return localization ? localization->Translate(term) : term;
}

std::string DateText(const Engine::World& world, const UtcDate& date) {
    // The month number is not padded, so May looks up "Months/Month_5".
    return Engine::Format("{0} {1} {2}", date.day,
                          Translate(world, "Months/Month_" + std::to_string(date.month)), date.year);
}

}  // namespace Velorin

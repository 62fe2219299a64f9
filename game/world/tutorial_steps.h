#pragma once
// Tutorial steps; a tutorial map layout is named after its step.
#include <cstdint>
#include <string_view>

namespace Velorin {

enum class TutorialSteps : int32_t {
    None = 0,
    Plasma = 1,
    Thrust_Turn = 2,
    Forsage = 3,
    Shield = 4,
    Bullet = 5,
    ShockWave = 6,
    MedKit = 7,
    M_L_S = 8,
    Reaper = 9,
    GoodLuck = 10,
};

// The step's name as written ("Thrust_Turn"); empty for a value outside the enumeration.
constexpr std::string_view ToString(TutorialSteps step) {
    constexpr std::string_view kNames[] = {"None",      "Plasma", "Thrust_Turn", "Forsage", "Shield",  "Bullet",
                                           "ShockWave", "MedKit", "M_L_S",       "Reaper",  "GoodLuck"};
    auto i = static_cast<int32_t>(step);
    return i >= 0 && i < 11 ? kNames[i] : std::string_view();
}

}  // namespace Velorin

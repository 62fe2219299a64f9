#pragma once
// What the in-game UI opens by itself around the daily awards and the gem calendar; it owns this component
// (on its own object) and calls it:
//   - OnRunStart(online) at every run start: from the second run start of a launch on, the first time
//     the device is online, the daily awards popup opens, forced; at most once per launch.
//   - CheckDailyAwardsPopup(): the pedestal of the latest day the player won a cup that the player has
//     not seen, or yesterday's when more than a day has passed since the last look.
//   - ShowCalendar(day, onComplete): after 1 s the calendar opens for the day; when it closes the day is
//     granted and saved, the "Enjoy" message shows (showMessage) and onComplete runs.
// The "Popups" pool and the "Player" come from the director at the first call.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Framework {
class Pool;
}

namespace Velorin {

class Player;
namespace Data {
struct PlayerData;
}

class DailyPrompts : public Engine::Component {
public:
    static constexpr float kCalendarDelay = 1;  // real seconds

    // Shows a message of the in-game UI's own column by its term ("Enjoy").
    std::function<void(const std::string& term)> showMessage;
    int32_t dailyAwardsShownCounter = 0;  // run starts so far; -1 once shown

    void OnRunStart(bool online);
    void CheckDailyAwardsPopup();
    void ShowCalendar(int32_t day, std::function<void()> onComplete);

    // The offset CheckDailyAwardsPopup opens for a record on a UTC day, or none.
    static std::optional<int32_t> DailyAwardsOffset(const Data::PlayerData& record, int64_t today);

private:
    void Bind();
    void ShowDailyAwards(int32_t offset);
    Engine::Routine ShowCalendar_Routine(int32_t day, std::function<void()> onComplete);

    Engine::Handle<Framework::Pool> popups_;
    Engine::Handle<Player> player_;
};

}  // namespace Velorin

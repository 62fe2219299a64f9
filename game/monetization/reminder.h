#pragma once
// Keeps exactly one local notification scheduled, inviting the player back at the next reminder hour of
// the balance. reminderTimes: the first entry is a shift in hours, the others the hours of the day
// (local time) at which a reminder may fire. The reminder fires today at the first listed hour h with
// h - shift >= the current hour that is still ahead, else tomorrow at the first listed hour. Since it is
// rebuilt at every return to the game, it moves forward while the player keeps playing.
//
// Lifecycle:
//   1. InjectDependencies  the "Balance"
//   2. OnEnabledInStage    Configure
//   3. Update              Configure whenever the game regains the player's focus
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "framework/director.h"
#include "platform/device_clock.h"

namespace Velorin {

class Balance;

// The next fire time, or none when reminderTimes lacks an hour. Hours outside 0..23 are skipped (with a
// line). Tomorrow's time may hold day + 1 (DeviceClock::FromLocal rolls it over).
std::optional<Platform::LocalDateTime> NextReminderTime(const std::vector<int32_t>& reminderTimes,
                                                        const Platform::LocalDateTime& now);

class Reminder : public Framework::Director::Notified {
public:
    std::string channelId = "c0";
    std::string channelName = "Default game channel";
    std::string channelDescription = "Generic notifications";
    Engine::Handle<Balance> balance;         // null: the director's
    Platform::DeviceClock* clock = nullptr;  // a service that outlives it; null: the world's

    // Registers the channel and schedules the one reminder again (nothing while reminderTimes has fewer
    // than two entries).
    void Configure();
    // Logs the current local hour.
    void CurHours() const;

    void InjectDependencies() override;
    void OnEnabledInStage() override;

protected:
    void Update() override;

private:
    const Platform::DeviceClock* Clock() const;
    bool hadFocus_ = true;
};

}  // namespace Velorin

#pragma once
// The store's review prompt at the start of a run. A player who never answered is asked once the total
// score reaches rateInterval; one who chose "later" is asked again while rateShown is below
// floor(log2(totalScore / rateInterval + 1)), that is at 1, 3, 7, 15 ... times rateInterval. The review
// flow is asked for 2.2 s after the run starts; when the store's dialog has been shown, rateState becomes
// Rated and the profile is saved. Each failure logs the store's error code.
//
// The in-game UI calls ShowRatePromptIfDue at every run start (not in the editor). Lives on the "System"
// scene's object "StorePrompts"; the "Player" comes from the director.
#include <cstdint>

#include "engine/handle.h"
#include "framework/director.h"
#include "game/data/player_profile.h"

namespace Velorin {

class Player;

// Whether the prompt is due; never while rateInterval is not positive.
bool IsRatePromptDue(RateState state, int32_t rateShown, int64_t totalScore, int64_t rateInterval);

class RatePrompt : public Framework::Director::Notified {
public:
    static constexpr float kDelay = 2.2f;  // real seconds after the run starts

    Engine::Handle<Player> player;  // null: the director's

    // Starts the delayed review flow when it is due (a prompt already waiting is started again); whether
    // it was.
    bool ShowRatePromptIfDue();
    bool IsWaiting() const { return waiting_.IsRunning(); }

    void InjectDependencies() override;

private:
    Engine::Routine Review_Routine();
    void RequestReview();

    Engine::RoutineHandle waiting_;
};

}  // namespace Velorin

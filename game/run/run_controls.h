#pragma once
// What a player asks of the run in one frame, as the in-game screen's controls give it: the thrust, the
// two turn buttons, the stick's turn, and the slow-motion and shock-wave controls held. Whoever flies the
// rocket (the in-game screen, the autopilot, a replay) makes one of these per frame and hands it to
// ApplyRunControls, so that each of them reaches the run by the same calls.
namespace Velorin {

class Core;

struct RunControls {
    bool thrust = false;
    bool left = false;        // "TurnLeft" held
    bool right = false;       // "TurnRight" held
    float stickDelta = 0;     // the stick's turn this frame, degrees (used where the profile has the stick)
    bool slowMotion = false;  // the slow-motion control held
    bool shockWave = false;   // the shock-wave control held

    bool operator==(const RunControls&) const = default;
};

// Hears every frame's controls handed to a world's run (a replay's recorder); at most one per world, as
// its service.
class RunControlsTap {
public:
    virtual ~RunControlsTap() = default;
    virtual void Applied(const RunControls& controls) = 0;
};

// Hands now to the run: thrust and the turn buttons when they change, the stick's turn every frame, and
// each ulta control while held (a press on its first frame, a repeat on the following ones). before is
// what was applied the frame before. The world's RunControlsTap hears now.
void ApplyRunControls(Core& core, const RunControls& now, const RunControls& before);

}  // namespace Velorin

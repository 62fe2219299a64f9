#pragma once
// What a player asks of the run, as the in-game screen's controls give it: the thrust, the two turn
// buttons, the stick's turn, and the slow-motion and shock-wave controls. Whoever flies the rocket (the
// in-game screen, the autopilot, a replay) hands these to ApplyRunControls, so that each of them reaches
// the run by the same calls: the autopilot once a frame; the in-game screen at every change and once a
// frame (a press and a release in one frame are two hand-overs); a replay as they were recorded.
//
// The ulta controls: the autopilot holds them (fired on every frame held, the first a press, the later
// ones repeats); the in-game screen's panel repeats a held button at its own pace, so the screen hands a
// press (or a repeat, marked) and lets go of it in the same frame.
namespace Velorin {

class Core;

struct RunControls {
    bool thrust = false;
    bool left = false;        // "TurnLeft" held
    bool right = false;       // "TurnRight" held
    float stickDelta = 0;     // the stick's turn this frame, degrees (used where the profile has the stick)
    bool slowMotion = false;  // the slow-motion control held
    bool shockWave = false;   // the shock-wave control held
    bool slowMotionRepeat = false;  // this press of slowMotion repeats a held one (the panel's repeat)
    bool shockWaveRepeat = false;

    bool operator==(const RunControls&) const = default;
};

// Hears every frame's controls handed to a world's run (a replay's recorder); at most one per world, as
// its service.
class RunControlsTap {
public:
    virtual ~RunControlsTap() = default;
    virtual void Applied(const RunControls& controls) = 0;
};

// Hands now to the run: thrust and the turn buttons when they change, the stick's turn every time, and
// each ulta control while held (a press when before did not hold it and now does not mark a repeat, a
// repeat otherwise). before is what was handed over last. The world's RunControlsTap hears now.
void ApplyRunControls(Core& core, const RunControls& now, const RunControls& before);

}  // namespace Velorin

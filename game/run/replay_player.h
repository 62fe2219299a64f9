#pragma once
// Plays a replay's controls back into the run, frame by frame, by the same call as the player who made it,
// and checks the run against the replay's checkpoints and end: the first difference ends the playback as
// diverged at that frame.
//
// Lifecycle: put beside the autopilot (so that the controls reach the run where the autopilot's did);
// Prepare before the first run is started again (it puts the recorded profile in place), Begin as it
// starts, End as it ends; NextFrame between frames; its updates hand over the controls and hold the
// director's pause as recorded (the replay's own screens may not pause or resume it meanwhile), its late
// updates check the checkpoints.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/run/replay.h"
#include "game/run/run_controls.h"

namespace Velorin {

class Core;

class ReplayPlayer : public Engine::Component {
public:
    enum class Verdict { Playing, Same, Diverged, Unusable };

    Replay replay;
    // Called once with the verdict and a sentence on it.
    std::function<void(Verdict, const std::string&)> finished;

    // The recorded start: the profile's part and the physics step. Unusable when the replay was made with
    // another balance.
    void Prepare(Core& core);
    void Begin(Core& core, int64_t startFrame);
    void End(Core& core);
    Verdict GetVerdict() const { return verdict_; }
    // Between frames: the step for the frame about to run (the recorded one, or fixed where none was
    // recorded); and the director paused or not as it was when the recorded frame's time was taken.
    double NextFrame(double fixed);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    int64_t Frame() const;
    void Finish(Verdict verdict, const std::string& message);

    Engine::Handle<Core> core_;
    bool playing_ = false;
    int64_t startFrame_ = 0;
    // The recorded pause in force at frame f (running before the first); none in a replay of version 1,
    // whose director is left alone.
    const ReplayPause* PauseAt(int64_t f);
    void HoldPause(bool paused);

    size_t nextControls_ = 0, nextCheckpoint_ = 0, nextStep_ = 0, nextPause_ = 0;
    RunControls now_, applied_;
    const void* task_ = nullptr;
    Verdict verdict_ = Verdict::Playing;
};

}  // namespace Velorin

#pragma once
// Writes the replay of one run (game/run/replay.h) as it is played: the header when the run starts, every
// change of the controls handed to the run (it is the world's RunControlsTap meanwhile), the frames' steps
// where they vary, the director's pause where it changes (unless an autopilot flies headless: its runs are
// never paused), a checkpoint every Replay::kCheckpointFrames frames after the flight step, and the end.
//
// Lifecycle: Begin and End come from whoever watches the runs (a RunSeries); its late updates write the
// checkpoints between them; a destroyed recorder stops hearing the controls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/run/replay.h"
#include "game/run/run_controls.h"

namespace Velorin {

class Core;

// What the run reads of the profile now, and the physics step in force.
ReplayProfile CaptureReplayProfile(const Core& core);
// How the run stands at the frame: score, time and cause of its task.
ReplayEnd CaptureReplayEnd(const Core& core, int64_t frame);

class ReplayRecorder : public Engine::Component, public RunControlsTap {
public:
    std::function<void(const std::string&)> sink;  // one line at a time, without its newline
    uint64_t seed = 1;
    bool autopilotFlies = false;  // an autopilot flies the recorded run
    bool stepsVary = false;       // the frames' steps are the window's, not Replay::kFixedStep

    // The step of the frame about to run, in seconds (as the world is given it); recorded when the steps
    // vary and it is not the fixed one.
    void BeforeFrame(double step);

    // The run has just started (at engine frame startFrame); only the first run is recorded.
    void Begin(Core& core, int64_t startFrame);
    void End(Core& core);
    bool Done() const { return done_; }
    bool Recording() const { return recording_; }

    void Applied(const RunControls& controls) override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    int64_t Frame() const;
    void Write(const std::string& line);

    Engine::Handle<Core> core_;
    bool recording_ = false, done_ = false;
    int64_t startFrame_ = 0;
    std::optional<RunControls> last_;
    bool pauses_ = false;  // recorded (a replay of version 2)
    ReplayPause pause_;
};

}  // namespace Velorin

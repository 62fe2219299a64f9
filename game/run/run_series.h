#pragma once
// Runs played by themselves (the autopilot or a replay at the controls). The first run is started again
// from the seed, so that it depends on nothing that happened before it (the start screen, how long
// loading took): the world's random source is seeded, the map laid out again, the sky's lightning and the
// frame-rate counters started over. With a number of runs, each defeat (reported to the player as a real
// run is, when report is set) hands the run's statistics to the sink and starts the next run at once, with
// no result popup and no curtain; after the last one the summary goes to the sink and, once its ratings
// have answered, the game is asked to quit. Without one the game's own step between runs stays.
//
// Lifecycle: its updates find the director's "Core", take over the core's step between runs and watch
// for the runs' starts and ends; a destroyed series gives the step back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/run/run_stats.h"

namespace Velorin {

class Core;

class RunSeries : public Engine::Component {
public:
    int32_t runs = 0;  // 0: as many as the game plays, its own step between them kept
    uint64_t seed = 1;
    bool report = true;  // each run's result to the player, as after a real run
    std::function<void(const std::string&)> sink;  // one JSON line at a time, without its newline
    // Before the first run is started again (what it starts from may be set here); as each run starts,
    // with the frame (engine frame count) it starts at; as each run ends (its task still there).
    std::function<void(Core&)> beforeFirstRun;
    std::function<void(Core&, int64_t)> runStarted;
    std::function<void(Core&)> runEnded;

    const std::vector<RunStats>& Done() const { return done_; }
    // The run under way and the frame it started at; (null, 0) before the first.
    Core* RunCore() const { return started_ ? core_.Get() : nullptr; }
    int64_t StartFrame() const { return startFrame_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Take(Core& c);
    void BeginRun(Core& c, bool fresh);
    void Core_StateChanged(int state);
    void Core_BetweenRuns();
    Engine::Routine NextRun_Routine();
    Engine::Routine Quit_Routine();
    // Frames the last run's ratings are waited for (headless frames pass far faster than real time).
    static constexpr int kRatingFrames = 20000;

    Engine::Handle<Core> core_;
    bool started_ = false;
    int64_t startFrame_ = 0;
    std::vector<RunStats> done_;
    Engine::RoutineHandle next_;
};

}  // namespace Velorin

// A busy run of the game as it ships, headless: the start-up scene with the application's services, the
// tap on the curtain, then the run with every rain at full count (topped up all along), the UFO out, and
// the rocket in god mode so that the run never ends. "world" steps that world with the rocket standing
// where the run began, nobody at the controls and no ulta fired; "autopilot" steps the same world flown by
// the autopilot with the shock wave, the cannon and the shield recharged as soon as spent (slow motion
// comes when the run charges it: held on, it would slow the world itself down). Each iteration is one whole frame; x_world is the autopilot's frame over the world's.
#include <benchmark/benchmark.h>

#include "bench/baseline.h"
#include "bench/busy_run.h"
#include "content/mission_map.h"
#include "game/run/core.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"

namespace {

using Bench::BusyRun;

void Run(benchmark::State& state, bool flown, const char* name) {
    BusyRun run(flown);
    if (!run.core || flown != run.flown) {
        state.SkipWithError("the run did not start");
        return;
    }
    run.WarmUp();
    Bench::LoopTimer timer;
    for (auto _ : state) run.Frame();
    const double perFrame = timer.PerIteration(state);
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["ultas"] = run.core->GetRocketTask() ? run.core->GetRocketTask()->ultasFired : 0;
    int alive = 0;
    for (Velorin::MeteorRain* rain : Content::MissionRains(run.core->GetMission()->gameObject()))
        alive += static_cast<int>(rain->meteors.size());
    state.counters["rain_objects"] = alive;
    state.counters["ufo"] = run.core->ufoTask ? 1 : 0;
    if (!flown) Bench::RecordBaseline(name, perFrame);
    Bench::ReportAgainst(state, "world", perFrame);
}

void BM_WorldFrame(benchmark::State& state) { Run(state, false, "world"); }
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_AutopilotRunFrame(benchmark::State& state) { Run(state, true, "autopilot"); }
BENCHMARK(BM_AutopilotRunFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

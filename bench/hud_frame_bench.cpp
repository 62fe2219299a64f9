// CPU per frame of a busy run flown by the autopilot, headless as the program runs it (the null renderer
// behind the canvases and the drawing), with the in-game screen (its controls, the rocket HUD and the
// world's HUDs over the rocket and the UFO) against the same run with that screen switched off, measured
// first in the same run. x_RunWithoutScreen is the one over the other; the budget is 0.5 ms a frame.
// Headless, as in the program, nobody sees a frame: the drawing works out what is visible and lays the
// canvases out, but builds no geometry of the world or of the canvases.
#include <benchmark/benchmark.h>

#include <string>

#include "app/display.h"
#include "app/options.h"
#include "bench/baseline.h"
#include "bench/busy_run.h"
#include "engine/ui/canvas.h"
#include "framework/director.h"
#include "game/screens/core_ui.h"
#include "game/screens/world_rocket_hud.h"
#include "game/screens/world_ufo_hud.h"

namespace {

// The in-game screen and the HUDs it puts into the world, out of the frame: nothing of them is laid out
// or drawn. Their objects stay (the run's messages start routines on them), and so does what they do
// with the run's events.
void SwitchScreenOff(Bench::BusyRun& run) {
    auto* ui = Framework::Director::Of(run.world)->Get<Velorin::CoreUI>("CoreUI");
    if (!ui) return;
    Engine::Component* parts[] = {ui, ui->worldRocketHud, ui->worldUfoHud};
    for (Engine::Component* part : parts)
        if (part)
            for (Engine::Canvas* canvas : part->gameObject().GetComponentsInChildren<Engine::Canvas>(true))
                canvas->SetEnabled(false);
}

void Run(benchmark::State& state, bool withScreen) {
    App::Options options;
    options.headless = true;
    App::Display display;
    std::string error;
    if (!display.Open(options, false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Bench::BusyRun run(true, &display);
    if (!run.core || !run.flown) {
        state.SkipWithError("the run did not start");
        return;
    }
    if (!withScreen) SwitchScreenOff(run);
    run.WarmUp();
    Bench::LoopTimer timer;
    for (auto _ : state) run.Frame();
    const double perFrame = timer.PerIteration(state);
    state.counters["frame_us"] = perFrame * 1e6;
    if (withScreen) Bench::ReportAgainst(state, "RunWithoutScreen", perFrame);
    else Bench::RecordBaseline("RunWithoutScreen", perFrame);
}

void BM_RunWithoutScreen(benchmark::State& state) { Run(state, false); }
void BM_RunWithScreen(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_RunWithoutScreen)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_RunWithScreen)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

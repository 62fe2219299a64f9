// Frame time in a window drawn by SDL's software renderer (SDL's off-screen driver unless a video driver
// is asked for, e.g. under xvfb-run with SDL_VIDEODRIVER=x11): an empty frame of a world with nothing in
// it (clearing and presenting the window) first, then a busy run flown by the autopilot, its in-game
// screen over it, on the same window. x_EmptyFrame is the run's frame over the empty one; the budget is
// 16.7 ms a frame (60 frames a second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/display.h"
#include "app/options.h"
#include "app/presentation.h"
#include "bench/baseline.h"
#include "bench/busy_run.h"
#include "engine/engine.h"

namespace {

// One window for the whole run, as the program keeps one over its reloads; null (the benchmark skipped
// with why) if none opens.
App::Display* Window(benchmark::State& state) {
    static std::optional<App::Display> display;
    static std::string why;
    if (!display) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        display.emplace();
        if (!display->Open(App::Options{}, false, why) && why.empty()) why = "no window";
    }
    if (display->windowed()) return &*display;
    state.SkipWithError(why.c_str());
    return nullptr;
}

void Report(benchmark::State& state, double perFrame) {
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["fps"] = perFrame > 0 ? 1 / perFrame : 0;
}

void BM_EmptyFrame(benchmark::State& state) {
    App::Display* display = Window(state);
    if (!display) return;
    Engine::World world;
    Engine::LogCapture quiet;
    App::Presentation presentation(world, *display);
    Bench::LoopTimer timer;
    for (auto _ : state) world.Step(Bench::BusyRun::kFrame);
    const double perFrame = timer.PerIteration(state);
    Report(state, perFrame);
    Bench::RecordBaseline("EmptyFrame", perFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

void BM_BusyRunFrame(benchmark::State& state) {
    App::Display* display = Window(state);
    if (!display) return;
    Bench::BusyRun run(true, display);
    if (!run.core || !run.flown) {
        state.SkipWithError("the run did not start");
        return;
    }
    run.WarmUp();
    Bench::LoopTimer timer;
    for (auto _ : state) run.Frame();
    const double perFrame = timer.PerIteration(state);
    Report(state, perFrame);
    Bench::ReportAgainst(state, "EmptyFrame", perFrame);
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

// Frame time in a window during a busy run, drawn as the player gets it: by the renderer the game picks
// (SDL's first, under xvfb-run "opengl" on Mesa's llvmpipe, which rasterizes on the CPU) with vsync off,
// so that the figure is the frame's own cost; then the same on SDL's own software renderer, the game's
// fallback where there is no GL. For each, an empty frame of a world with nothing in it (clearing and
// presenting the window) first, then a busy run flown by the autopilot with its in-game screen over it;
// x_EmptyFrame is the run's frame over the empty one. The budget is 16.7 ms a frame (60 frames a second).
// cpu_ms is the whole process's processor time a frame (the rasterizer's threads too).
//
// Run it on two cores, as a small machine has them, with the rasterizer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 0,1 build/bench/window_frame_bench
// Without a display it draws with SDL's off-screen driver.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/display.h"
#include "app/options.h"
#include "app/presentation.h"
#include "bench/baseline.h"
#include "bench/busy_run.h"
#include "engine/engine.h"
#include "engine/render/sdl_renderer.h"

namespace {

enum Device { kGameRenderer, kSoftware };

// One window per device for the whole run, as the program keeps one over its reloads; null (the benchmark
// skipped with why) if none opens.
App::Display* Window(benchmark::State& state, Device device) {
    static std::optional<App::Display> displays[2];
    static std::string why[2];
    std::optional<App::Display>& display = displays[device];
    if (!display) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_VSYNC", "0", 0);
        // Asking for a driver by name would turn SDL's batching off; the game asks for none.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, device == kSoftware ? "software" : "", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        display.emplace();
        if (!display->Open(App::Options{}, false, why[device]) && why[device].empty()) why[device] = "no window";
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "", SDL_HINT_OVERRIDE);
    }
    if (display->windowed()) {
        if (auto* sdl = dynamic_cast<Engine::SdlRenderer*>(&display->renderer())) state.SetLabel(sdl->DeviceName());
        return &*display;
    }
    state.SkipWithError(why[device].c_str());
    return nullptr;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// draws: the device's calls a frame (each costs a rasterizer on the processor tens of microseconds);
// nearest: those of them sampled without smoothing; fill: the pixels they shade, in frames of the output
// (what such a rasterizer pays for most).
void Report(benchmark::State& state, double perFrame, double cpuStart, const Engine::Renderer& device,
            const Engine::RenderStats& before) {
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["fps"] = perFrame > 0 ? 1 / perFrame : 0;
    if (!state.iterations()) return;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (ProcessSeconds() - cpuStart) * 1e3 / frames;
    state.counters["draws"] = static_cast<double>(device.stats().drawCalls - before.drawCalls) / frames;
    state.counters["nearest"] = static_cast<double>(device.stats().nearestDraws - before.nearestDraws) / frames;
    const Engine::ScreenSize size = device.OutputSize();
    if (size.width > 0 && size.height > 0)
        state.counters["fill"] = (device.stats().pixels - before.pixels) / frames / (static_cast<double>(size.width) * size.height);
}

std::string Baseline(Device device) { return device == kSoftware ? "EmptyFrame/software" : "EmptyFrame"; }

void BM_EmptyFrame(benchmark::State& state) {
    auto device = static_cast<Device>(state.range(0));
    App::Display* display = Window(state, device);
    if (!display) return;
    Engine::World world;
    Engine::LogCapture quiet;
    App::Presentation presentation(world, *display);
    const Engine::RenderStats before = display->renderer().stats();
    double cpu = ProcessSeconds();
    Bench::LoopTimer timer;
    for (auto _ : state) world.Step(Bench::BusyRun::kFrame);
    const double perFrame = timer.PerIteration(state);
    Report(state, perFrame, cpu, display->renderer(), before);
    Bench::RecordBaseline(Baseline(device), perFrame);
}
BENCHMARK(BM_EmptyFrame)->Arg(kGameRenderer)->Arg(kSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

void BM_BusyRunFrame(benchmark::State& state) {
    auto device = static_cast<Device>(state.range(0));
    App::Display* display = Window(state, device);
    if (!display) return;
    Bench::BusyRun run(true, display);
    if (!run.core || !run.flown) {
        state.SkipWithError("the run did not start");
        return;
    }
    run.WarmUp();
    const Engine::RenderStats before = display->renderer().stats();
    double cpu = ProcessSeconds();
    Bench::LoopTimer timer;
    for (auto _ : state) run.Frame();
    const double perFrame = timer.PerIteration(state);
    Report(state, perFrame, cpu, display->renderer(), before);
    Bench::ReportAgainst(state, Baseline(device), perFrame);
}
BENCHMARK(BM_BusyRunFrame)->Arg(kGameRenderer)->Arg(kSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

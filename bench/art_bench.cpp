// The cost of painting the game's pictures: each sprite set alone, then all of them (what start-up and
// the first run pay), and the pictures scenes make at their own size (a popup's panel, the space behind a
// screen). The baseline converts one 128 x 128 picture of float colours to 8-bit bytes, the least any
// painted sprite costs; the others report their time as a multiple of it ("x_Bytes128").
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/baseline.h"
#include "content/art/art.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite_set.h"

namespace {

namespace Art = Content::Art;

void BM_Bytes128(benchmark::State& state) {
    std::vector<Engine::Color> pixels(128 * 128, Engine::Color(0.2f, 0.5f, 0.7f, 0.9f));
    Bench::LoopTimer timer;
    for (auto _ : state) {
        Engine::Bitmap b(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) b.SetPixel(x, y, pixels[static_cast<size_t>(y) * 128 + x]);
        benchmark::DoNotOptimize(b.data());
    }
    Bench::RecordBaseline("Bytes128", timer.PerIteration(state));
}
BENCHMARK(BM_Bytes128)->Unit(benchmark::kMicrosecond);

// Forgets every set, so that the next lookup paints it again.
void Forget(benchmark::State& state) {
    state.PauseTiming();
    Engine::SpriteSet::UnregisterAll();
    state.ResumeTiming();
}

void BM_PaintSet(benchmark::State& state) {
    std::string_view name = Art::SetNames().at(static_cast<size_t>(state.range(0)));
    state.SetLabel(std::string(name));
    Bench::LoopTimer timer;
    for (auto _ : state) {
        timer.Pause();
        Forget(state);
        timer.Resume();
        benchmark::DoNotOptimize(Art::Set(name));
    }
    Bench::ReportAgainst(state, "Bytes128", timer.PerIteration(state));
}
BENCHMARK(BM_PaintSet)->DenseRange(0, static_cast<int>(Art::SetNames().size()) - 1)->Unit(benchmark::kMillisecond);

void BM_PaintEverySet(benchmark::State& state) {
    Bench::LoopTimer timer;
    for (auto _ : state) {
        timer.Pause();
        Forget(state);
        timer.Resume();
        Art::BuildSprites();
    }
    Bench::ReportAgainst(state, "Bytes128", timer.PerIteration(state));
}
BENCHMARK(BM_PaintEverySet)->Unit(benchmark::kMillisecond);

// A popup's form: the largest panel the start-up paints.
void BM_Panel(benchmark::State& state) {
    Bench::LoopTimer timer;
    for (auto _ : state)
        benchmark::DoNotOptimize(Art::MakePanel(900, 660, 48, Engine::Color(0.3f, 0.4f, 0.9f, 0.95f),
                                                Engine::Color(0.1f, 0.2f, 0.6f, 0.95f), Engine::Color(1, 1, 1, 0.5f)));
    Bench::ReportAgainst(state, "Bytes128", timer.PerIteration(state));
}
BENCHMARK(BM_Panel)->Unit(benchmark::kMillisecond);

// At a thumbnail's size, a phone's and a full-HD screen's: what the sky costs once per output size.
void BM_SpaceBackground(benchmark::State& state) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Bench::LoopTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(Art::MakeSpaceBackground(w, h, 3));
    Bench::ReportAgainst(state, "Bytes128", timer.PerIteration(state));
}
BENCHMARK(BM_SpaceBackground)->Args({270, 480})->Args({540, 960})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// What the game's sky costs once per output size: its light alone at a quarter of a phone's and of a
// full-HD screen's resolution (the stars are placed, not painted).
void BM_SkyLight(benchmark::State& state) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Bench::LoopTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(Art::MakeSkyLight(w, h, 3));
    Bench::ReportAgainst(state, "Bytes128", timer.PerIteration(state));
}
BENCHMARK(BM_SkyLight)->Args({135, 240})->Args({480, 270})->Unit(benchmark::kMillisecond);

}  // namespace

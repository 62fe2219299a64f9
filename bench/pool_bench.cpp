// Pooled effects: 10,000 gets a second of game time, each effect giving itself back when it has played,
// against the same world idle and against plain pooled parts taken and given back at once, measured in
// the same run; and one get and return in families of 10 to 10,000 instances, against the smallest. The
// allocations of each get from a family that has a free instance are counted: there should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "baseline.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "framework/effect.h"
#include "framework/pool.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Every allocation of the program goes through here, so a get can be watched for them.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kGetsPerSecond = 10000;
constexpr int kFamilySize = 3000;  // 0.25 s of life at 10,000 a second, with room to spare

// A world with a pool "Effects" whose family "Spark" is kFamilySize instances of the template.
struct PoolWorld {
    explicit PoolWorld(Engine::Template t) : prefab(std::move(t)) {
        Engine::GameObject* go = world.CreateObject("Effects", nullptr, false);
        pool = go->AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"Spark", &prefab, kFamilySize, false, "Self", false});
        go->SetActive(true);
    }
    Engine::World world;
    Engine::Template prefab;
    Framework::Pool* pool = nullptr;
};

// A burst that lives 0.25 s with a timed event half way.
Engine::Template SparkEffect() {
    return {"Spark", false, [](Engine::GameObject& go) {
                auto* fx = go.AddComponent<Framework::Effect>();
                fx->minLifeTime = 0.25f;
                fx->events = {{"Flash", 0.1f}};
                auto* ps = go.AddComponent<Engine::ParticleSystem>();
                ps->playOnAwake = false;
                ps->looping = false;
                ps->duration = 0.05f;
                ps->rateOverTime = 40;
                ps->startLifetime = 0.2f;
                ps->maxParticles = 8;
            }};
}

// Allocations per get over the gets of a frame, and the frames themselves.
struct Counts {
    long gets = 0, allocations = 0;
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_get"] = gets ? static_cast<double>(allocations) / gets : 0;
        state.SetItemsProcessed(gets);
    }
};

// Baseline: plain pooled parts, taken and given back in the same frame.
void BM_PlainGetAndReturn(benchmark::State& state) {
    PoolWorld w({"Spark", false, [](Engine::GameObject& go) { go.AddComponent<Framework::Poolable>(); }});
    Engine::GameObject* first = w.pool->Get("Spark");
    w.world.Step(kFrame);  // the instance's parts have started: enabling them again queues nothing
    w.pool->Return(first);
    auto round = [&] {
        Engine::GameObject* go = w.pool->Get("Spark");
        w.pool->Return(go);
        return go;
    };
    for (int i = 0; i < 1000; ++i)  // the update list reaches the length it keeps between frames
        if (round() && i % 100 == 99) w.world.Step(kFrame);
    Counts counts;
    for (auto _ : state) {
        long before = g_allocations.load();
        Engine::GameObject* go = w.pool->Get("Spark");
        counts.allocations += g_allocations.load() - before;
        ++counts.gets;
        w.pool->Return(go);
        if (counts.gets % 100 == 0) w.world.Step(kFrame);  // frames tidy the update list, as in play
    }
    counts.Report(state);
}
BENCHMARK(BM_PlainGetAndReturn);

// Gets and returns in a family of the given size whose other instances are all busy (the free one is the
// last in family order), 100 to a frame; the frames run with the timing paused, as they cost the world's
// objects, not the pool. The smallest family is the baseline: the others report their time as a multiple.
void BM_GetAndReturnInFamily(benchmark::State& state) {
    constexpr int kRoundsPerFrame = 100;
    const int size = static_cast<int>(state.range(0));
    Engine::World world;
    Engine::Template prefab{"Spark", false,
                            [](Engine::GameObject& go) { go.AddComponent<Framework::Poolable>(); }};
    Engine::GameObject* node = world.CreateObject("Effects", nullptr, false);
    auto* pool = node->AddComponent<Framework::Pool>();
    pool->objectsConfigs.push_back({"Spark", &prefab, size, false, "Self", false});
    node->SetActive(true);
    for (int i = 0; i < size; ++i) pool->Get("Spark");
    world.Step(kFrame);  // every part has started: enabling one again queues nothing
    pool->Return(pool->familyByName.at("Spark").list.back()->go.Get());
    Bench::LoopTimer timer;
    for (auto _ : state) {
        for (int i = 0; i < kRoundsPerFrame; ++i) {
            Engine::GameObject* go = pool->Get("Spark");
            benchmark::DoNotOptimize(go);
            pool->Return(go);
        }
        state.PauseTiming();
        timer.Pause();
        world.Step(kFrame);
        timer.Resume();
        state.ResumeTiming();
    }
    double perFrame = timer.PerIteration(state);
    if (size == 10) Bench::RecordBaseline("10", perFrame);
    Bench::ReportAgainst(state, "10", perFrame);
    state.SetItemsProcessed(state.iterations() * kRoundsPerFrame);
}
BENCHMARK(BM_GetAndReturnInFamily)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Baseline for the effects: one second of game time of the same world with every effect free.
void BM_IdleSecond(benchmark::State& state) {
    PoolWorld w(SparkEffect());
    for (auto _ : state) w.world.Step(kFrame, 60);
}
BENCHMARK(BM_IdleSecond)->Unit(benchmark::kMillisecond);

// One second of game time per iteration: 10,000 effects got over 60 frames, each playing to its end and
// giving itself back.
void BM_EffectsTenThousandASecond(benchmark::State& state) {
    PoolWorld w(SparkEffect());
    // Warm up: every instance has been got once (its particle buffers and routine frames exist).
    for (int i = 0; i < kFamilySize; ++i) w.pool->Get("Spark");
    w.world.Step(kFrame, 60);
    Counts counts;
    int perFrame = kGetsPerSecond / 60;
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            for (int i = 0; i < perFrame; ++i) {
                long before = g_allocations.load();
                Engine::GameObject* go = w.pool->Get("Spark");
                counts.allocations += g_allocations.load() - before;
                ++counts.gets;
                benchmark::DoNotOptimize(go);
            }
            w.world.Step(kFrame);
        }
    }
    counts.Report(state);
    state.counters["busy_at_end"] = w.pool->IsGotAny() ? 1 : 0;
}
BENCHMARK(BM_EffectsTenThousandASecond)->Unit(benchmark::kMillisecond);

}  // namespace

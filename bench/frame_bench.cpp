// The fixed cost of a frame: idle objects and waiting routines, against an empty world measured in the
// same run.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

struct Idle : Engine::Component {};

struct Waiter : Engine::Component {
    Engine::Routine Wait() {
        for (;;) co_await Engine::Seconds{1e9};
    }
    void Start() override { StartRoutine(Wait()); }
};

void BM_EmptyFrame(benchmark::State& state) {
    Engine::World world;
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

// 10,000 idle objects (each with one component that updates and does nothing) and 1,000 routines
// waiting on game time.
void BM_IdleFrame(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    for (int i = 0; i < 1000; ++i) world.CreateObject("Waiter")->AddComponent<Waiter>();
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_IdleFrame);

// The same with the routines waiting on a condition that is checked every frame.
void BM_IdleFrameWithConditions(benchmark::State& state) {
    struct Poller : Engine::Component {
        bool flag = false;
        Engine::Routine Wait() { co_await Engine::Until{[this] { return flag; }}; }
        void Start() override { StartRoutine(Wait()); }
    };
    Engine::World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    for (int i = 0; i < 1000; ++i) world.CreateObject("Poller")->AddComponent<Poller>();
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_IdleFrameWithConditions);

}  // namespace

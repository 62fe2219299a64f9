// The navigation's frame with one agent chasing a moving target among 30 obstacles that orbit the centre
// of a 120 x 120 surface (cells of 0.5), against the same scene with the obstacles standing still, in the
// same run. Each iteration times one frame of each; "ratio" is moving / still.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"

namespace {

constexpr int kObstacles = 30;
constexpr double kFrame = 1.0 / 60;

Engine::NavSurface Surface() {
    Engine::NavSurface s;
    s.size = 120;
    s.cellSize = 0.5f;
    s.maxAgentRadius = 1;
    s.maxObstacles = 128;
    return s;
}

struct Scene {
    explicit Scene(bool moving) : moving(moving) {
        for (int i = 0; i < kObstacles; ++i) {
            Engine::GameObject* go = world.CreateObject("Planet");
            go->AddComponent<Engine::NavObstacle>(2.0f + (i % 5));
            obstacles.push_back(&go->transform());
        }
        Engine::GameObject* ufo = world.CreateObject("Ufo");
        ufo->transform().SetPosition({-50, 0, 0});
        agent = ufo->AddComponent<Engine::NavAgent>();
        agent->SetRadius(1);
        agent->SetSpeed(8);
        agent->SetAcceleration(20);
        agent->SetStoppingDistance(3);
        Place(0);
    }
    // Obstacles on rings around the centre, each ring turning at its own rate; the target circles too.
    void Place(double t) {
        for (int i = 0; i < kObstacles; ++i) {
            float ring = 12.0f + 8.0f * (i % 5), phase = i * 2.4f;
            float a = phase + (moving ? static_cast<float>(t) * 0.6f / (1 + i % 5) : 0.0f);
            obstacles[i]->SetPosition({ring * std::cos(a), ring * std::sin(a), 0});
        }
        float ta = static_cast<float>(t) * 0.3f;
        agent->SetDestination({45 * std::cos(ta), 45 * std::sin(ta)});
    }
    void Frame() {
        time += kFrame;
        Place(time);
        world.Step(kFrame);
    }
    bool moving;
    double time = 0;
    Engine::World world;
    Engine::Navigation navigation{world, Surface()};
    std::vector<Engine::Transform*> obstacles;
    Engine::NavAgent* agent = nullptr;
};

void BM_NavigationFrame(benchmark::State& state) {
    Scene moving(true), still(false);
    for (int i = 0; i < 120; ++i) {
        moving.Frame();
        still.Frame();
    }
    using Clock = std::chrono::steady_clock;
    double movingSeconds = 0, stillSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        moving.Frame();
        auto t1 = Clock::now();
        still.Frame();
        auto t2 = Clock::now();
        movingSeconds += std::chrono::duration<double>(t1 - t0).count();
        stillSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    state.counters["moving_ms"] = frames ? movingSeconds * 1e3 / frames : 0;
    state.counters["still_ms"] = frames ? stillSeconds * 1e3 / frames : 0;
    state.counters["ratio"] = stillSeconds > 0 ? movingSeconds / stillSeconds : 0;
    state.counters["agent_speed"] = moving.agent->velocity().Magnitude();
}
BENCHMARK(BM_NavigationFrame)->Unit(benchmark::kMillisecond);

// Building the surface once, as a scene load does.
void BM_BuildSurface(benchmark::State& state) {
    for (auto _ : state) {
        Engine::World world;
        Engine::Navigation navigation(world, Surface());
        benchmark::DoNotOptimize(navigation.IsBuilt());
    }
}
BENCHMARK(BM_BuildSurface)->Unit(benchmark::kMillisecond);

}  // namespace

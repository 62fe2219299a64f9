// A busy run of the game as it ships, headless: the start-up scene with the application's services, the
// tap on the curtain, then the run with every rain at full count (topped up all along), the UFO out, and
// the rocket in god mode so that the run never ends. "world" steps that world with the rocket standing
// where the run began, nobody at the controls and no ulta fired; "autopilot" steps the same world flown by
// the autopilot with the shock wave, the cannon and the shield recharged as soon as spent (slow motion
// comes when the run charges it: held on, it would slow the world itself down). Each iteration is one whole frame; x_world is the autopilot's frame over the world's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/services.h"
#include "app/simulation.h"
#include "bench/baseline.h"
#include "bench/heavy_rain.h"
#include "content/mission_map.h"
#include "content/startup_scene.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "framework/autopilot.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/run/autopilot.h"
#include "game/run/core.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct BusyRun {
    explicit BusyRun(bool flown) : dir(std::filesystem::temp_directory_path() / ("velorin-run-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        Engine::SetPersistentDataPath(dir);
        world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
        world.application().isHeadless = true;
        world.random().Seed(7);
        App::CloudOptions cloud;
        cloud.dataFolder = dir;
        services = std::make_unique<App::Services>(world, cloud);
        simulation = std::make_unique<App::Simulation>(world);
        std::string error, build;
        if (FILE* f = std::fopen(VELORIN_SOURCE_DIR "/config/build.json", "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) build.append(buffer, n);
            std::fclose(f);
        }
        Content::BuildStartupScene(world, build, error);
        auto* curtain = world.FindObjectOfType<Framework::Curtain>(true);
        for (int i = 0; i < 1200 && !(curtain && curtain->playButton && curtain->playButton->gameObject().activeInHierarchy()); ++i)
            world.Step(kFrame);
        if (curtain) curtain->OnPlayButtonClick();
        for (int i = 0; i < 600 && !Running(); ++i) world.Step(kFrame);
        if (!Running()) return;
        core = Framework::Director::Of(world)->Get<Velorin::Core>("Core");
        core->godMode = true;
        auto rains = Content::MissionRains(core->GetMission()->gameObject());
        for (size_t i = 0; i < rains.size(); ++i) {
            rains[i]->Init(Bench::HeavyRain(Bench::kHeavyRainCounts[i]));
            rains[i]->Play(true);
        }
        // The UFO comes at this score.
        core->GetRocketTask()->score = core->balanceData && core->balanceData->ufo ? core->balanceData->ufo->score : 45;
        if (flown)
            if (Framework::Autopilot* pilot = Framework::Autopilot::Of(world)) {
                pilot->SetEngaged(true);
                this->flown = true;
            }
        for (int i = 0; i < 600; ++i) Frame();  // ten seconds: every rain topped up, the UFO out
    }
    ~BusyRun() {
        world.DestroyAll();
        simulation.reset();
        services.reset();
        Engine::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool Running() const {
        const Framework::Director* d = Framework::Director::Of(world);
        const Velorin::Core* c = d ? d->Get<Velorin::Core>("Core") : nullptr;
        return c && c->GetState() == Velorin::Core::State::Go && c->GetRocketTask();
    }
    void Frame() {
        if (flown && core && core->GetRocketTask()) {
            // Charged again as soon as spent: the autopilot fires what it has when something comes near.
            const auto& task = *core->GetRocketTask();
            if (task.shockWaveUlta < 1) core->SetFireUlta(1, false);
            if (task.bulletUlta < 1 && !core->ultaBulletEffect) core->SetBulletUlta(1);
            if (task.shieldUlta < 1 && !core->shieldEffect) core->SetElectroUlta(1, false);
            core->UseBulletUlta();
            core->UseElectroUlta();
        } else if (core && core->GetRocketTask()) {
            core->GetRocketTask()->velocity = {};  // a target standing where the run began
        }
        world.Step(kFrame);
    }

    std::filesystem::path dir;
    Engine::World world;
    Engine::LogCapture quiet;
    std::unique_ptr<App::Services> services;
    std::unique_ptr<App::Simulation> simulation;
    Velorin::Core* core = nullptr;
    bool flown = false;
};

void Run(benchmark::State& state, bool flown, const char* name) {
    BusyRun run(flown);
    if (!run.core || flown != run.flown) {
        state.SkipWithError("the run did not start");
        return;
    }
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

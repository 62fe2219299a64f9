// The rocket HUD's cost per frame, headless: a busy run of the shipped game (the score rising, hits and
// heals, every charge filling and emptying, so that the HUD's widgets, messages and badges keep working),
// against the same run with the rocket HUD and the badges taken away, measured first in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/services.h"
#include "app/simulation.h"
#include "baseline.h"
#include "content/startup_scene.h"
#include "engine/engine.h"
#include "engine/file_read.h"
#include "engine/paths.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/data/player_profile.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/screens/core_ui.h"
#include "game/screens/rocket_hud.h"
#include "game/screens/world_rocket_hud.h"
#include "game/screens/world_ufo_hud.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class Game {
public:
    explicit Game(bool withScreen) : dir_(std::filesystem::temp_directory_path() / "velorin_hud_bench") {
        std::filesystem::remove_all(dir_);
        Engine::SetPersistentDataPath(dir_);
        world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
        world.application().isHeadless = true;
        world.screen().width = 540;
        world.screen().height = 960;
        App::CloudOptions cloud;
        cloud.dataFolder = dir_;
        services_ = std::make_unique<App::Services>(world, cloud);
        simulation_ = std::make_unique<App::Simulation>(world);
        std::string error;
        const Engine::FileRead build = Engine::ReadFile(VELORIN_SOURCE_DIR "/config/build.json", 1 << 20);
        main_ = Content::BuildStartupScene(world, build.text, error);
        if (!main_) return;
        auto* curtain = world.FindObjectOfType<Framework::Curtain>(true);
        for (int i = 0; i < 1200 && !(curtain->playButton && curtain->playButton->gameObject().activeInHierarchy()); ++i)
            world.Step(kFrame);
        curtain->OnPlayButtonClick();
        const Framework::Director* d = Framework::Director::Of(world);
        for (int i = 0; i < 600; ++i) {
            core = d->Get<Velorin::Core>("Core");
            if (core && core->GetState() == Velorin::Core::State::Go && core->GetRocketTask()) break;
            world.Step(kFrame);
        }
        if (!core) return;
        core->ToggleGodMode();  // the run lasts as long as it is measured
        // The tutorial hand would pause the run after 5 s: this player knows the HUD.
        if (core->playerProfile) core->playerProfile->tutorialHudShowed = true;
        // Without the HUD: the screen keeps its controls, pool and column, but its rocket HUD, UFO HUD and
        // badges go, so that the run's events reach nothing of them.
        if (auto* ui = withScreen ? nullptr : d->Get<Velorin::CoreUI>("CoreUI")) {
            Engine::GameObject* parts[] = {&ui->rocketHud->gameObject(), &ui->worldRocketHud->gameObject(),
                                           &ui->worldUfoHud->gameObject()};
            ui->rocketHud = nullptr;
            ui->ufoHud = nullptr;
            ui->worldRocketHud = nullptr;
            ui->worldUfoHud = nullptr;
            if (core->rocket) core->rocket->worldRocketHUD = nullptr;
            core->worldUfoHUD = nullptr;
            for (Engine::GameObject* part : parts) world.Destroy(part);
        }
        world.Step(kFrame);
    }
    ~Game() {
        world.DestroyAll();
        simulation_.reset();
        services_.reset();
        Engine::SetPersistentDataPath({});
        std::filesystem::remove_all(dir_);
    }
    bool Ready() const { return core && core->GetRocketTask(); }

    // One frame of a busy run: what the run announces, as its contacts and ultas would.
    void Frame(int frame) {
        auto& task = *core->GetRocketTask();
        if (frame % 6 == 0) {
            task.score = (task.score + 1) % 400;
            core->ScoreChanged.Invoke(1, task.score, Velorin::Core::kMaxCount);
        }
        if (frame % 20 == 0) core->HealthChanged.Invoke(100, 90, 100);
        if (frame % 20 == 10) core->HealthChanged.Invoke(90, 100, 100);
        const float charge = static_cast<float>(frame % 60) / 59;
        core->SetElectroUlta(charge, frame % 2 == 0);
        core->SetFireUlta(charge, false);
        core->SetBulletUlta(charge);
        core->SetForsageUlta(charge, true);
        core->Drift.Invoke(frame % 120 < 60);
        world.Step(kFrame);
    }

    Engine::World world;
    Velorin::Core* core = nullptr;

private:
    std::filesystem::path dir_;
    std::unique_ptr<App::Services> services_;
    std::unique_ptr<App::Simulation> simulation_;
    Engine::GameObject* main_ = nullptr;
};

void Run(benchmark::State& state, bool withScreen) {
    Game game(withScreen);
    if (!game.Ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    int frame = 0;
    Bench::LoopTimer timer;
    for (auto _ : state) game.Frame(frame++);
    const double perFrame = timer.PerIteration(state);
    if (withScreen) Bench::ReportAgainst(state, "RunWithoutHud", perFrame);
    else Bench::RecordBaseline("RunWithoutHud", perFrame);
}

void BM_BusyRunWithoutHud(benchmark::State& state) { Run(state, false); }
void BM_BusyRunWithHud(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_BusyRunWithoutHud)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_BusyRunWithHud)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

#pragma once
// A busy run of the game as it ships, headless or shown: the start-up scene with the application's
// services, the tap on the curtain, then the run with every rain at full count (topped up all along), the
// UFO out, and the rocket in god mode so that the run never ends. Flown, the autopilot has the controls
// and the shock wave, the cannon and the shield are recharged as soon as spent (slow motion comes when
// the run charges it: held on, it would slow the world itself down); not flown, the rocket stands where
// the run began and nobody is at the controls. Given a display, the world is shown on it as the program
// shows it (input, the UI's pointer events, the canvases over the world, drawing); without one nothing
// draws at all.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/presentation.h"
#include "app/services.h"
#include "app/simulation.h"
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
#include "game/data/player_profile.h"
#include "game/run/core.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"

namespace Bench {

struct BusyRun {
    static constexpr double kFrame = 1.0 / 60;

    explicit BusyRun(bool flown, App::Display* display = nullptr)
        : dir(std::filesystem::temp_directory_path() / ("velorin-run-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        Engine::SetPersistentDataPath(dir);
        world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
        world.application().isHeadless = display == nullptr;
        world.random().Seed(7);
        App::CloudOptions cloud;
        cloud.dataFolder = dir;
        services = std::make_unique<App::Services>(world, cloud);
        if (display) presentation = std::make_unique<App::Presentation>(world, *display);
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
        // The tutorial hand would stop a run nobody flies: this player knows the HUD.
        if (core->playerProfile) core->playerProfile->tutorialHudShowed = true;
        auto rains = Content::MissionRains(core->GetMission()->gameObject());
        for (size_t i = 0; i < rains.size(); ++i) {
            rains[i]->Init(HeavyRain(kHeavyRainCounts[i]));
            rains[i]->Play(true);
        }
        // The UFO comes at this score.
        core->GetRocketTask()->score = core->balanceData && core->balanceData->ufo ? core->balanceData->ufo->score : 45;
        if (flown)
            if (Framework::Autopilot* pilot = Framework::Autopilot::Of(world)) {
                pilot->SetEngaged(true);
                this->flown = true;
            }
    }
    ~BusyRun() {
        world.DestroyAll();
        simulation.reset();
        presentation.reset();
        services.reset();
        Engine::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Ten seconds of frames: every rain topped up, the UFO out.
    void WarmUp() {
        for (int i = 0; i < 600; ++i) Frame();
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
    std::unique_ptr<App::Presentation> presentation;
    std::unique_ptr<App::Simulation> simulation;
    Velorin::Core* core = nullptr;
    bool flown = false;
};

}  // namespace Bench

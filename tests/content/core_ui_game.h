/*
 * Starts the whole game without a window, in a temporary data folder, and steps it frame by frame.
 * The constructor builds the start-up scene; StartRun then presses play, waits for a run and fills
 * in core, ui, profile and director, which are null until then. Until drives all the waiting, and
 * Layout brings the canvas up to date for tests that work with screen positions.
 */
#pragma once
// A whole game as it ships, headless at 540 x 960 (the start-up scene with the application's services),
// and the way to a run under way: the in-game screen's tests and the whole-run tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/services.h"
#include "app/simulation.h"
#include "content/startup_scene.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/data/player_profile.h"
#include "game/run/core.h"
#include "game/screens/core_ui.h"
#include "tests/support/test_support.h"

namespace Testing {

using Velorin::Core;
using Velorin::CoreUI;

constexpr double kFrame = 1.0 / 60;

class CoreUiGame : public ::testing::Test {
protected:
    explicit CoreUiGame(const char* name = "core_ui", uint64_t seed = 11) : dir(Testing::TempDir(name)) {
        // The data folder and the random seed are set before the services and the scene are
        // created, so that those start from this test's own folder and a repeatable sequence.
        Engine::SetPersistentDataPath(dir);
        world.resources().SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
        world.application().isHeadless = true;
        world.random().Seed(seed);
        world.screen().width = 540;
        world.screen().height = 960;
        App::CloudOptions cloud;
        cloud.dataFolder = dir;
        services = std::make_unique<App::Services>(world, cloud);
        simulation = std::make_unique<App::Simulation>(world);
        std::string error;
        main = Content::BuildStartupScene(world, Testing::ReadAll(VELORIN_SOURCE_DIR "/config/build.json"), error);
        EXPECT_NE(main, nullptr) << error;
    }
    ~CoreUiGame() override {
        // The objects are destroyed while the simulation and the services still exist, and the
        // folder is removed only when all of them are gone.
        world.DestroyAll();
        simulation.reset();
        services.reset();
        Engine::SetPersistentDataPath({});
        std::filesystem::remove_all(dir);
    }
    template <class F>
    bool Until(F condition, double seconds) {
        // The condition is tried before each frame and once more after the last, so one that
        // already holds costs no frame and one met by the last step still counts.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (condition()) return true;
            world.Step(kFrame);
        }
        return condition();
    }
    // Plays until a run is under way; the screen and the controller then.
    void StartRun() {
        ASSERT_NE(main, nullptr);
        auto* curtain = world.FindObjectOfType<Framework::Curtain>(true);
        ASSERT_NE(curtain, nullptr);
        // The button may not be set yet when the curtain is found, hence the null check before its
        // state is read.
        ASSERT_TRUE(Until([&] { return curtain->playButton && curtain->playButton->gameObject().activeInHierarchy(); }, 20));
        curtain->OnPlayButtonClick();
        const Framework::Director* d = Framework::Director::Of(world);
        ASSERT_TRUE(Until([&] {
            core = d->Get<Core>("Core");
            return core && core->GetState() == Core::State::Go && core->GetRocketTask();
        }, 10));
        ui = d->Get<CoreUI>("CoreUI");
        ASSERT_NE(ui, nullptr);
        profile = ui->playerProfile.get();
        ASSERT_NE(profile, nullptr);
        director = Framework::Director::Of(world);
        Layout();
    }
    // Lays the screen's canvas out on the screen, as drawing does.
    void Layout() {
        world.Step(kFrame);
        ui->gameObject().GetComponentInChildren<Engine::Canvas>()->Refresh({world.screen().width, world.screen().height});
    }
    Engine::RectTransform* Named(const char* name) const {
        // Inactive parts are searched too; the first match is returned, or null when no part has
        // the name.
        for (Engine::RectTransform* rt : ui->gameObject().GetComponentsInChildren<Engine::RectTransform>(true))
            if (rt->gameObject().name() == name) return rt;
        return nullptr;
    }

    std::filesystem::path dir;
    Engine::World world;
    Engine::LogCapture log;
    std::unique_ptr<App::Services> services;
    std::unique_ptr<App::Simulation> simulation;
    Engine::GameObject* main = nullptr;
    Core* core = nullptr;
    CoreUI* ui = nullptr;
    Velorin::PlayerProfile* profile = nullptr;
    Framework::Director* director = nullptr;
};

}  // namespace Testing

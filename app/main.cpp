// velorin: the game. Parses the command line, chooses the implementations and runs the frame loop,
// in a window or headless.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <memory>
#include <optional>
#include <cstdio>
#include <thread>

#include "app/autotap.h"
#include "app/data_folder.h"
#include "app/data_root.h"
#include "app/display.h"
#include "app/options.h"
#include "app/presentation.h"
#include "app/run_session.h"
#include "app/script_runner.h"
#include "app/services.h"
#include "app/simulation.h"
#include "app/window_keys.h"
#include "content/dev_scenes.h"
#include "content/popup_opener.h"
#include "content/startup_scene.h"
#include "engine/application.h"
#include "engine/data_folder_lock.h"
#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "framework/build.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

int Fail(const std::string& message, int exitCode) {
    std::fprintf(stderr, "velorin: %s\n", message.c_str());
    return exitCode;
}

// The player's folder and the game's data, from the command line: 0 when both are usable, else the exit
// code (2 for a folder given that is not usable, 1 for game data that is missing).
int ChooseFolders(const App::Options& options, std::filesystem::path& root) {
    std::string error;
    if (!options.dataDir.empty() && !App::UseDataFolder(options.dataDir, error)) return Fail(error, 2);
    root = App::FindDataRoot(options.root, error);
    if (root.empty()) return Fail(error, options.root.empty() ? 1 : 2);
    if (options.scene.empty() && !App::CheckGameData(root, error)) return Fail(error, 1);
    return 0;
}

std::string DeviceName() {
    if (const char* env = std::getenv("VELORIN_DEVICE_NAME"); env && *env) return env;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) return host;
    return {};
}

// The script of --script, read and checked whole before anything runs: 0, or the exit code (2) after
// saying what is wrong.
int LoadScript(const App::Options& options, std::unique_ptr<App::ScriptRunner>& runner) {
    if (options.script.empty()) return 0;
    std::string error;
    std::optional<App::Script> script = App::ReadScript(options.script, error);
    if (script && !App::CheckScriptFiles(*script, error)) script.reset();
    if (!script) return Fail("script " + Engine::Quoted(options.script) + ": " + error, 2);
    runner = std::make_unique<App::ScriptRunner>(std::move(*script), options.script);
    return 0;
}

// A temporary folder, gone with the object.
struct ScratchFolder {
    std::filesystem::path path;
    bool Make(std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velorin-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = std::string("cannot make a temporary data folder: ") + std::strerror(errno);
            return false;
        }
        path = pattern;
        return true;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Runs the game until it quits, the frame or time budget is spent, or it asks for a reload.
enum class Outcome { Quit, Reload, Failed };

// The start-up scene of the game, or a development scene; null when it cannot be built.
Engine::GameObject* BuildScene(const App::Options& options, const std::filesystem::path& root, Engine::World& world) {
    if (const Content::DevScene* scene = Content::FindDevScene(options.scene)) return scene->build(world, {options.shuffle});
    std::string error;
    std::filesystem::path settingsPath = root / "config" / "build.json";
    Engine::FileRead settings = Engine::ReadFile(settingsPath, Build::kMaxSettingsBytes);
    if (!settings.ok()) {
        Engine::Log::Error("[App] Cannot read the build settings \"" + settingsPath.string() + "\": " + settings.reason);
        return nullptr;
    }
    Engine::GameObject* main = Content::BuildStartupScene(world, settings.text, error);
    if (!main) Engine::Log::Error("[App] The build settings \"" + settingsPath.string() + "\" are unusable: " + error);
    return main;
}

Outcome RunOnce(const App::Options& options, const std::filesystem::path& root, App::Display& display,
                App::ScriptRunner* script, App::RunSession& session, int64_t& framesLeft, double& secondsLeft) {
    std::shared_ptr<Engine::Clock> clock;
    if (options.headless) clock = std::make_shared<Engine::SteppedClock>();
    else clock = std::make_shared<Engine::SystemClock>();
    auto* stepped = dynamic_cast<Engine::SteppedClock*>(clock.get());

    Engine::World world(clock);
    world.resources().SetAssetRoot(root / "assets");
    Engine::Application& application = world.application();
    application.isHeadless = options.headless;
    application.deviceName = DeviceName();
    world.random().Seed(options.seed);
    App::Services services(world, App::CloudOptionsFor(options.server, options.devIdentity, root,
                                                       Engine::PersistentDataPath()));
    if (!services.localizationLoaded()) return Outcome::Failed;
    App::Presentation presentation(world, display);
    App::WindowKeys windowKeys(world, display);
    App::Simulation simulation(world);
    // Declared last, so it runs first: the scene goes while the services and systems it holds still live.
    struct SceneTeardown {
        Engine::World& world;
        ~SceneTeardown() { world.DestroyAll(); }
    } teardown{world};

    Engine::GameObject* main = BuildScene(options, root, world);
    if (!main) return Outcome::Failed;
    if (options.autotap) main->AddComponent<App::AutoTap>(presentation.script());
    session.Attach(*main, presentation.script());
    App::ScriptRunner::Frame scriptFrame{world, presentation.script(), [&] { presentation.CaptureNextFrame(); },
                                         [&](const std::string& path) { return presentation.SaveScreenshot(path); },
                                         [&](const std::string& name) { return Content::OpenPopup(world, name); }};

    const double step = Velorin::Replay::kFixedStep;
    double lastFrame = clock->Now();
    while (!application.quitRequested && !g_interrupted) {
        if (framesLeft == 0 || secondsLeft <= 0) break;
        double dt;
        bool background = display.windowed() && !application.runInBackground && !application.hasFocus;
        if (background) {
            // In the background the game stands still: frames of no time, only to hear the window's events.
            display.WaitForEvent(100);
            lastFrame = clock->Now();
            dt = 0;
        } else if (stepped) {
            dt = session.FrameStep(step);
            stepped->Advance(dt);
        } else {
            double now = clock->Now();
            dt = session.WindowStep(now - lastFrame, step);
            lastFrame = now;
        }
        // Only the frame the budget ends with is read back for the screenshot.
        if (!options.screenshot.empty() && (framesLeft == 1 || secondsLeft - dt <= 0))
            presentation.CaptureNextFrame();
        if (script) {
            script->BeforeFrame(scriptFrame);
            if (script->finished() || script->failed()) break;
        }
        session.BeforeFrame(dt);
        world.Frame(dt);
        if (script) script->AfterFrame(scriptFrame, dt);
        if (display.windowed() && !background) {
            int target = application.targetFrameRate;
            if (target > 0) {
                double spent = clock->Now() - lastFrame;
                double wait = 1.0 / target - spent;
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
        if (framesLeft > 0) --framesLeft;
        secondsLeft -= dt;
        if (application.reloadRequested) return Outcome::Reload;
        if (script && script->failed()) break;
    }
    if (!options.screenshot.empty() && !presentation.SaveScreenshot(options.screenshot)) return Outcome::Failed;
    return script && script->failed() ? Outcome::Failed : Outcome::Quit;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = App::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "velorin: %s\n%s", error.c_str(), App::Usage());
        return 2;
    }
    App::Options& options = *parsed;
    if (options.help) {
        std::fputs(App::Usage(), stdout);
        return 0;
    }
    if (!options.scene.empty() && !Content::FindDevScene(options.scene)) {
        std::fprintf(stderr, "velorin: no scene \"%s\" (there are: %s)\n", options.scene.c_str(),
                     Content::DevSceneNames().c_str());
        return 2;
    }
    std::unique_ptr<App::ScriptRunner> script;
    if (int failed = LoadScript(options, script)) return failed;
    App::RunSession session(options);
    if (!session.Open(error)) return Fail(error, 2);
    if (auto seed = session.ReplaySeed()) options.seed = *seed;
    if (App::StatsOnStandardOutput(options)) {
        // Standard output carries the statistics: every log line goes to standard error.
        Engine::Log::AddSink([](const Engine::LogLine& line) {
            std::fwrite(line.text.data(), 1, line.text.size(), stderr);
            std::fputc('\n', stderr);
        });
    } else {
        Engine::Log::AddConsoleSink();
    }
    // A replay plays on a profile of its own, so that the player's is neither read nor changed.
    ScratchFolder scratch;
    if (!options.replay.empty() && options.dataDir.empty()) {
        if (!scratch.Make(error)) return Fail(error, 1);
        options.dataDir = scratch.path.string();
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::filesystem::path root;
    if (int failed = ChooseFolders(options, root)) return failed;
    // One copy of the game per data folder, taken before anything is written there.
    Engine::DataFolderLock folderLock;
    switch (folderLock.Acquire(Engine::PersistentDataPath(), error)) {
        case Engine::DataFolderLock::Result::Taken: break;
        case Engine::DataFolderLock::Result::InUse: return Fail(error, 1);
        case Engine::DataFolderLock::Result::Failed: Engine::Log::Error("[App] " + error); break;
    }
    Engine::Log::Info("[App] Game data " + Engine::Quoted(root.string()) + ", player data " +
                      Engine::Quoted(Engine::PersistentDataPath().string()));

    App::Display display;
    if (!display.Open(options, script && script->TakesScreenshots(), error)) {
        std::fprintf(stderr, "velorin: %s\n", error.c_str());
        return 1;
    }

    int64_t framesLeft = options.frames.value_or(-1);
    double secondsLeft = options.seconds.value_or(1e300);
    Outcome outcome;
    while ((outcome = RunOnce(options, root, display, script.get(), session, framesLeft, secondsLeft)) ==
           Outcome::Reload) {
    }

    return outcome == Outcome::Failed ? 1 : session.ExitCode();
}

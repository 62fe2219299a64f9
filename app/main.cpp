// velorin: the game. Parses the command line, chooses the implementations and runs the frame loop,
// in a window or headless.
#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/autotap.h"
#include "app/options.h"
#include "app/services.h"
#include "content/startup_scene.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/world.h"

#ifndef VELORIN_DEFAULT_ROOT
#define VELORIN_DEFAULT_ROOT "."
#endif

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

std::filesystem::path ResolveRoot(const App::Options& o) {
    if (!o.root.empty()) return o.root;
    if (const char* env = std::getenv("VELORIN_ROOT"); env && *env) return env;
    return VELORIN_DEFAULT_ROOT;
}

std::string DeviceName() {
    if (const char* env = std::getenv("VELORIN_DEVICE_NAME"); env && *env) return env;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) return host;
    return {};
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Runs the game until it quits, the frame or time budget is spent, or it asks for a reload.
enum class Outcome { Quit, Reload, Failed };

struct Display {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

Outcome RunOnce(const App::Options& options, const std::filesystem::path& root, Display& display,
                int64_t& framesLeft, double& secondsLeft) {
    std::shared_ptr<Engine::Clock> clock;
    if (options.headless) clock = std::make_shared<Engine::SteppedClock>();
    else clock = std::make_shared<Engine::SystemClock>();
    auto* stepped = dynamic_cast<Engine::SteppedClock*>(clock.get());

    Engine::World world(clock);
    world.resources().SetAssetRoot(root / "assets");
    App::Services services(world.mainThread(), world.resources());

    std::string settings, error;
    std::filesystem::path settingsPath = root / "config" / "build.json";
    if (!ReadFile(settingsPath, settings)) {
        Engine::Log::Error("[App] Cannot read the build settings \"" + settingsPath.string() + "\"");
        return Outcome::Failed;
    }
    Engine::GameObject* main = Content::BuildStartupScene(world, settings, error);
    if (!main) {
        Engine::Log::Error("[App] The build settings \"" + settingsPath.string() + "\" are unusable: " + error);
        return Outcome::Failed;
    }
    if (options.autotap) main->AddComponent<App::AutoTap>();

    const double step = 1.0 / 60.0;
    double lastFrame = clock->Now();
    while (!Engine::Application::quitRequested && !g_interrupted) {
        if (framesLeft == 0 || secondsLeft <= 0) break;
        if (display.window) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) Engine::Application::Quit();
        }
        double dt;
        if (stepped) {
            stepped->Advance(step);
            dt = step;
        } else {
            double now = clock->Now();
            dt = now - lastFrame;
            lastFrame = now;
        }
        world.Frame(dt);
        if (display.renderer) {
            SDL_SetRenderDrawColor(display.renderer, 8, 10, 24, 255);
            SDL_RenderClear(display.renderer);
            SDL_RenderPresent(display.renderer);
            int target = Engine::Application::targetFrameRate;
            if (target > 0) {
                double spent = clock->Now() - lastFrame;
                double wait = 1.0 / target - spent;
                if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
            }
        }
        if (framesLeft > 0) --framesLeft;
        secondsLeft -= dt;
        if (Engine::Application::reloadRequested) {
            Engine::Application::reloadRequested = false;
            return Outcome::Reload;
        }
    }
    return Outcome::Quit;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = App::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "velorin: %s\n%s", error.c_str(), App::Usage());
        return 2;
    }
    const App::Options& options = *parsed;
    if (options.help) {
        std::fputs(App::Usage(), stdout);
        return 0;
    }
    Engine::Log::AddConsoleSink();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Engine::Application::isHeadless = options.headless;
    Engine::Application::deviceName = DeviceName();
    Engine::Random::Global().Seed(options.seed);
    if (!options.dataDir.empty()) Engine::SetPersistentDataPath(options.dataDir);
    std::filesystem::path root = ResolveRoot(options);

    Display display;
    if (!options.headless) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "velorin: cannot open a window: %s (try --headless)\n", SDL_GetError());
            return 1;
        }
        display.window = SDL_CreateWindow("Velorin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE);
        if (display.window) display.renderer = SDL_CreateRenderer(display.window, -1, 0);
        if (!display.window || !display.renderer) {
            std::fprintf(stderr, "velorin: cannot open a window: %s (try --headless)\n", SDL_GetError());
            return 1;
        }
    }

    int64_t framesLeft = options.frames.value_or(-1);
    double secondsLeft = options.seconds.value_or(1e300);
    Outcome outcome;
    while ((outcome = RunOnce(options, root, display, framesLeft, secondsLeft)) == Outcome::Reload) {
    }

    if (display.renderer) SDL_DestroyRenderer(display.renderer);
    if (display.window) SDL_DestroyWindow(display.window);
    if (!options.headless) SDL_Quit();
    return outcome == Outcome::Failed ? 1 : 0;
}

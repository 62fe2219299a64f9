/*
 * Builds what the game draws on, hears events from and plays sound through, in one of two shapes
 * chosen by options.headless. Headless leaves window_ null, which the full screen and waiting
 * methods take as their sign to do nothing. With a window, Open goes from the video subsystem to
 * the window, the SDL renderer and the engine objects on top, and the destructor takes them down
 * from the top. An Open that fails midway leaves what it made to the destructor. renderer() and
 * audio() dereference their pointers, so they need an Open that returned true.
 */
#include "app/display.h"

#include <SDL.h>

#include "app/options.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/input/sdl_input_source.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"

namespace App {
namespace {
// Why the window SDL would open cannot be seen, or empty when it can. Without a display SDL falls back to
// drivers that draw nowhere, and the game would run unseen for ever. A driver asked for by name
// (SDL_VIDEODRIVER) is the user's choice.
std::string UnseenWindowReason() {
    if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked && *asked) return {};
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // SDL has no current driver until video is initialised, so this must run after
    // SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    std::string why;
    if (!x11 && !wayland) why = "DISPLAY and WAYLAND_DISPLAY are unset";
    else if (name == "offscreen" || name == "dummy")
        why = "the display \"" + std::string(x11 ? x11 : wayland) + "\" cannot be reached, so SDL could only draw off screen";
    else return {};
    return "no display to open a window on: " + why + " (try --headless)";
}
}  // namespace

Display::Display() = default;

Display::~Display() {
    // Textures and voices first, then what they were made on.
    audio_.reset();
    renderer_.reset();
    events_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::Open(const Options& options, bool pictures, std::string& error) {
    // SDL reads this hint when a texture is created, so it is set before either branch makes a
    // renderer; "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const Engine::ScreenSize size{options.windowWidth, options.windowHeight};
    if (options.headless) {
        if (pictures || !options.screenshot.empty()) {
            renderer_ = Engine::SdlRenderer::CreateSoftware(size);
            if (!renderer_) {
                error = std::string("cannot draw into a surface: ") + SDL_GetError();
                return false;
            }
        } else {
            renderer_ = std::make_unique<Engine::NullRenderer>(size);
        }
        audio_ = std::make_unique<Engine::NullAudioDevice>();
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)";
        return false;
    }
    // Set before the checks that can still fail, so that the destructor quits the subsystem after
    // any later return too.
    videoStarted_ = true;
    if (std::string unseen = UnseenWindowReason(); !unseen.empty()) {
        error = unseen;
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Leaving full screen goes back to the size asked for, in the middle of the screen.
    windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height};
    window_ = SDL_CreateWindow("Velorin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    // The first try wants a renderer that waits for the screen's refresh; the second settles for
    // drawing in software, without that wait.
    if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (window_ && !sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window_ || !sdlRenderer_) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)";
        return false;
    }
    auto renderer = std::make_unique<Engine::SdlRenderer>(sdlRenderer_);
    Engine::Log::Info(std::string("[Display] Drawing with ") + renderer->DeviceName());
    renderer_ = std::move(renderer);
    events_ = std::make_unique<Engine::SdlInputSource>(window_, sdlRenderer_);
    auto device = std::make_unique<Engine::SdlAudioDevice>();
    // Sound is not worth refusing to start for: without a device the game plays on in silence, and
    // audio() still has an object to return.
    if (device->Open()) audio_ = std::move(device);
    else audio_ = std::make_unique<Engine::NullAudioDevice>();
    SDL_StartTextInput();
    return true;
}

bool Display::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test holds for
    // the mode used here.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Display::SetFullscreen(bool on) {
    // Returning when nothing changes also protects windowed_: a second call with on true would
    // record the size of the full screen as the place to go back to.
    if (!window_ || on == fullscreen()) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Engine::Log::Error(std::string("[Display] Cannot ") + (on ? "go full screen" : "leave full screen") + ": " +
                           SDL_GetError());
        // After a refusal fullscreen() still tells the truth, since it asks SDL for the flags and
        // no copy of the state is kept here.
        return;
    }
    // Without a window manager to do it, the window would keep the size of the screen.
    if (!on && windowed_.w > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Engine::Log::Info(Engine::Format(on ? "[Display] Full screen, {0} x {1}" : "[Display] Windowed, {0} x {1}", w, h));
}

// Without a window this returns false at once and does not sleep, so it cannot pace a headless
// loop.
bool Display::WaitForEvent(int milliseconds) { return window_ && SDL_WaitEventTimeout(nullptr, milliseconds) == 1; }

}  // namespace App

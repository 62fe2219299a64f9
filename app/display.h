#pragma once
// Where the game is shown and heard: a window with SDL's renderer, its input and sound; or, headless, no
// window and no audio device, drawing into a software surface when a screenshot is wanted and into the
// null renderer otherwise.
#include <memory>
#include <string>

#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {
class AudioDevice;
class InputSource;
}  // namespace Engine

namespace App {

struct Options;

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // False with the reason in error when the window cannot be opened. pictures: headless, draw into
    // pixels rather than into the null renderer even without --screenshot (a script takes some).
    bool Open(const Options& options, bool pictures, std::string& error);

    bool windowed() const { return window_ != nullptr; }
    // Full screen: the window covers its monitor at the desktop's own size (no change of video mode), and
    // goes back to the size and place it had. A window system that refuses is logged; nothing headless.
    bool fullscreen() const;
    void SetFullscreen(bool on);
    Engine::Renderer& renderer() { return *renderer_; }
    // The window's events; null headless.
    Engine::InputSource* events() { return events_.get(); }
    Engine::AudioDevice& audio() { return *audio_; }
    // Sleeps until the window has an event or the time is up (leaves the event for the input source).
    bool WaitForEvent(int milliseconds);

private:
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SDL_Window* window_ = nullptr;
    Place windowed_;  // the window's place before it went full screen
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<Engine::Renderer> renderer_;
    std::unique_ptr<Engine::InputSource> events_;
    std::unique_ptr<Engine::AudioDevice> audio_;
};

}  // namespace App

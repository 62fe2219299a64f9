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

    // False with the reason in error when the window cannot be opened.
    bool Open(const Options& options, std::string& error);

    bool windowed() const { return window_ != nullptr; }
    Engine::Renderer& renderer() { return *renderer_; }
    // The window's events; null headless.
    Engine::InputSource* events() { return events_.get(); }
    Engine::AudioDevice& audio() { return *audio_; }
    // Sleeps until the window has an event or the time is up (leaves the event for the input source).
    bool WaitForEvent(int milliseconds);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<Engine::Renderer> renderer_;
    std::unique_ptr<Engine::InputSource> events_;
    std::unique_ptr<Engine::AudioDevice> audio_;
};

}  // namespace App

#pragma once
// The engine systems that show one world on the display: input (the window's and a scripted source),
// the UI's pointer events, sound, and drawing with the canvases over the world.
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/drawing_system.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/event_system.h"

namespace App {

class Display;

class Presentation {
public:
    // captureFrames: keep a copy of every frame for a screenshot.
    Presentation(Engine::World& world, Display& display, bool captureFrames);
    ~Presentation();

    // Taps and keys written by code (the autotap, autopilots).
    Engine::ScriptedInputSource& script() { return script_; }
    // Writes the last frame as a PNG; false (with a log line) when there is none or it cannot be written.
    bool SaveScreenshot(const std::string& path) const;

private:
    Engine::World& world_;
    Engine::InputSystem input_;
    Engine::ScriptedInputSource script_;
    Engine::EventSystem events_;
    Engine::CanvasPass canvases_;
    Engine::DrawingSystem drawing_;
    Engine::AudioSystem audio_;
};

}  // namespace App

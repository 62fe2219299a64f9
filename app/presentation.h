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
    Presentation(Engine::World& world, Display& display);
    ~Presentation();

    // Taps and keys written by code (the autotap, autopilots).
    Engine::ScriptedInputSource& script() { return script_; }
    // Keeps a copy of the next frame drawn for SaveScreenshot (only that frame is read back).
    void CaptureNextFrame() { drawing_.CaptureNextFrame(); }
    // Writes the last frame as a PNG: the copy kept of it or, when it was not kept (the game ended in a
    // frame nobody expected to be the last), the world drawn once more as it stands. False (with a log
    // line) when no frame was drawn or it cannot be read or written.
    bool SaveScreenshot(const std::string& path);

private:
    Engine::World& world_;
    Engine::Renderer& renderer_;
    long framesBefore_;  // frames the renderer had shown before this world's first
    Engine::InputSystem input_;
    Engine::ScriptedInputSource script_;
    Engine::EventSystem events_;
    Engine::CanvasPass canvases_;
    Engine::DrawingSystem drawing_;
    Engine::AudioSystem audio_;
};

}  // namespace App

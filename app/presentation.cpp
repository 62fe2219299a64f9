#include "app/presentation.h"

#include "app/display.h"
#include "engine/log.h"
#include "engine/render/bitmap_io.h"

namespace App {

Presentation::Presentation(Engine::World& world, Display& display)
    : world_(world),
      renderer_(display.renderer()),
      framesBefore_(display.renderer().stats().frames),
      input_(world),
      events_(world),
      canvases_(world),
      drawing_(world, display.renderer()),
      audio_(world, display.audio()) {
    Engine::ScreenSize size = display.renderer().OutputSize();
    world.screen().width = size.width;
    world.screen().height = size.height;
    if (display.events()) input_.AddSource(display.events());
    input_.AddSource(&script_);
    drawing_.AddPass(&canvases_);
    // Without a window nobody sees a frame that is not saved: only that one is drawn into pixels.
    drawing_.framesShown = display.windowed();
    // Input before the UI reads it; sound and drawing at the end of the frame.
    world.AddSystem(&input_);
    world.AddSystem(&events_);
    world.AddSystem(&audio_);
    world.AddSystem(&drawing_);
    // Development scenes give taps and keys of their own through it.
    world.SetService(&script_);
}

// The systems leave the world as they are destroyed.
Presentation::~Presentation() { world_.ClearService(&script_); }

bool Presentation::SaveScreenshot(const std::string& path) {
    const Engine::Bitmap* frame = drawing_.lastCapture();
    if (!frame && renderer_.stats().frames > framesBefore_) {
        drawing_.CaptureNextFrame();
        drawing_.Draw();
        frame = drawing_.lastCapture();
    }
    if (!frame) {
        Engine::Log::Error("[Screenshot] No frame was drawn to save as \"" + path + "\"");
        return false;
    }
    return Engine::SaveBitmapPng(*frame, path);
}

}  // namespace App

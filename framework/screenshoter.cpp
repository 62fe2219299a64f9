#include "framework/screenshoter.h"

#include "engine/audio/audio_source.h"
#include "engine/format.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/bitmap_io.h"
#include "engine/render/drawing_system.h"
#include "engine/render/screen.h"
#include "engine/world.h"
#include "framework/director.h"

namespace Framework {

std::string Screenshoter::FileName() const {
    const Engine::Screen& screen = world().screen();
    return path + Engine::Format("/{0}_{1}x{2}.png", productName, screen.width, screen.height);
}

// The director owns the time scale while it runs, so the pause goes through its pause count.
void Screenshoter::Pause(bool on) {
    if (paused_ == on) return;
    paused_ = on;
    if (Director* director = Director::Of(world())) {
        if (on) director->Stop();
        else director->Play();
    } else {
        world().time().timeScale = on ? 0.0f : 1.0f;
    }
}

void Screenshoter::Update() {
    if (world().input().GetKeyDown(Engine::KeyCode::S)) {
        Pause(true);
        StopRoutine(shot_);
        shot_ = StartRoutine(Shot_Routine());
    }
    if (world().input().GetKeyUp(Engine::KeyCode::S)) {
        StopRoutine(shot_);
        Pause(false);
    }
}

Engine::Routine Screenshoter::Shot_Routine() {
    co_await Engine::RealSeconds{2};
    // Only the frame drawn at the end of this one is read back from the device.
    if (drawing) drawing->CaptureNextFrame();
    co_await Engine::NextFrame{};
    const Engine::Bitmap* frame = drawing ? drawing->lastCapture() : nullptr;
    if (frame) Engine::SaveBitmapPng(*frame, FileName());
    else Engine::Log::Error("[Screenshoter] No frame to save");
    Pause(false);
    if (Engine::AudioSource* source = beep ? beep.Get() : GetComponent<Engine::AudioSource>()) source->Play();
}

}  // namespace Framework

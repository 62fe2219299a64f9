#include "app/autotap.h"

#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"

namespace App {
namespace {
constexpr int kRetryFrames = 30;  // a tap that did not take (the button moved, a frame hitched) is tried again

// The play button's rectangle while the curtain waits for the tap on it, else null.
Engine::RectTransform* WaitingPlayButton(const Framework::Curtain* curtain) {
    if (!curtain || curtain->CurState == Framework::Curtain::State::Closed || !curtain->playButton) return nullptr;
    Framework::Button& button = *curtain->playButton;
    if (!button.gameObject().activeInHierarchy() || !button.Interactable()) return nullptr;
    return button.GetComponent<Engine::RectTransform>();
}
}  // namespace

void AutoTap::Update() {
    Framework::Director* director = Framework::Director::Of(world());
    Engine::RectTransform* play = WaitingPlayButton(director ? director->curtain.Get() : nullptr);
    if (!play) {
        framesSinceTap_ = -1;
        return;
    }
    if (framesSinceTap_ >= 0 && ++framesSinceTap_ < kRetryFrames) return;
    Engine::Log::Info("[AutoTap] Play");
    input_.Tap(0, Engine::ScreenPointOf(*play), 2);
    framesSinceTap_ = 0;
}

}  // namespace App

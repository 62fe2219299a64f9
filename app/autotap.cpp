#include "app/autotap.h"

#include "content/curtain_view.h"
#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/curtain.h"

namespace App {
namespace {
constexpr int kRetryFrames = 30;  // a tap that did not take (the button moved, a frame hitched) is tried again
}

void AutoTap::Update() {
    auto* curtain = world().FindObjectOfType<Framework::Curtain>();
    if (!curtain || !curtain->playButtonShown) {
        framesSinceTap_ = -1;
        return;
    }
    if (framesSinceTap_ >= 0 && ++framesSinceTap_ < kRetryFrames) return;
    auto* view = curtain->GetComponent<Content::CurtainView>();
    auto center = view ? view->PlayButtonScreenCenter() : std::nullopt;
    if (!center) return;
    Engine::Log::Info("[AutoTap] Play");
    input_.Tap(0, *center, 2);
    framesSinceTap_ = 0;
}

}  // namespace App

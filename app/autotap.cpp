#include "app/autotap.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/curtain.h"

namespace App {

void AutoTap::Update() {
    auto* curtain = world().FindObjectOfType<Framework::Curtain>();
    if (!curtain || !curtain->playButtonShown) return;
    Engine::Log::Info("[AutoTap] Play");
    curtain->OnPlayButtonClick();
}

}  // namespace App

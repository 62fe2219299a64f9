#include "framework/hud_flagpole.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/screen_point.h"

namespace Framework {

void HUDFlagpole::AddHUD(Engine::RectTransform* hudRt) {
    if (hudRt) huds_.emplace_back(hudRt);
}

void HUDFlagpole::LateUpdateManual() {
    std::erase_if(huds_, [](const Engine::Handle<Engine::RectTransform>& h) { return !h; });
    Engine::Camera* camera = worldCamera_.Get();
    if (!camera) return;
    Engine::Vector3 screen = camera->WorldToScreenPoint(transform().position());
    for (auto& h : huds_) {
        Engine::RectTransform* hud = h.Get();
        Engine::RectTransform* parent = hud->parentRect();
        if (!parent) continue;
        auto local = ScreenPointToLocal(*parent, screen.xy(), uiCamera_.Get());
        if (!local) continue;
        // The rectangle takes a move of its transform as a change of its anchored position.
        Engine::Vector3 p = hud->transform().localPosition();
        hud->transform().SetLocalPosition({local->x, local->y, p.z});
    }
}

}  // namespace Framework

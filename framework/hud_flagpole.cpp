/*
 * Moves registered UI rectangles to the projected position of a world object. The position is
 * projected once per LateUpdateManual, and the resulting screen point is converted anew for each
 * element, since parents may differ. Without a world camera nothing moves.
 */
#include "framework/hud_flagpole.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace Framework {

void HUDFlagpole::AddHUD(Engine::RectTransform* hudRt) {
    if (hudRt) huds_.emplace_back(hudRt);
}

Engine::Vector2 HUDFlagpole::LocalPoint(Engine::RectTransform& parent, Engine::Vector2 screen) const {
    Engine::Camera* ui = uiCamera_.Get();
    if (!ui) return Engine::LocalPointOf(parent, screen);
    parent.ApplyChain();
    Engine::Vector3 world{screen.x, screen.y, parent.transform().position().z};
    // If the camera yields no point on the plane at the parent's depth, the raw screen coordinates
    // are used.
    if (auto hit = ui->ScreenPointToPlane(screen, world.z)) world = *hit;
    return parent.transform().InverseTransformPoint(world).xy();
}

void HUDFlagpole::LateUpdateManual() {
    // The loop below dereferences each handle unchecked, so dead ones must go first.
    std::erase_if(huds_, [](const Engine::Handle<Engine::RectTransform>& h) { return !h; });
    Engine::Camera* camera = worldCamera_.Get();
    if (!camera) return;
    Engine::Vector3 screen = camera->WorldToScreenPoint(transform().position());
    for (auto& h : huds_) {
        Engine::RectTransform* hud = h.Get();
        Engine::RectTransform* parent = hud->parentRect();
        if (!parent) continue;
        Engine::Vector2 local = LocalPoint(*parent, screen.xy());
        // The rectangle takes a move of its transform as a change of its anchored position.
        Engine::Vector3 p = hud->transform().localPosition();
        // Only x and y follow the object; the element keeps its own local depth.
        hud->transform().SetLocalPosition({local.x, local.y, p.z});
    }
}

}  // namespace Framework

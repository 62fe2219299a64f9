/*
 * Turns a screen point into a world point on the rectangle's plane and then into its local space,
 * where the containment test is made. The camera to pass in comes from the parent canvas.
 */
#include "framework/screen_point.h"

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Framework {

Engine::Camera* CanvasCameraOf(const Engine::RectTransform& rect) {
    auto* canvas = rect.gameObject().GetComponentInParent<Engine::Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

std::optional<Engine::Vector2> ScreenPointToLocal(Engine::RectTransform& rect, Engine::Vector2 screen,
                                                  const Engine::Camera* camera) {
    rect.ApplyChain();
    Engine::Transform& t = rect.transform();
    Engine::Vector3 world{screen.x, screen.y, t.position().z};
    if (camera) {
        // The plane is taken at the rectangle's own depth; without a camera, the pixels already
        // serve as world x and y.
        auto hit = camera->ScreenPointToPlane(screen, world.z);
        if (!hit) return std::nullopt;
        world = *hit;
    }
    return t.InverseTransformPoint(world).xy();
}

bool RectangleContainsScreenPoint(Engine::RectTransform& rect, Engine::Vector2 screen, const Engine::Camera* camera) {
    auto local = ScreenPointToLocal(rect, screen, camera);
    // A camera miss counts as outside.
    return local && rect.rect().Contains(*local);
}

}  // namespace Framework

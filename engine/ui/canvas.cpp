/*
 * Fits an overlay canvas to the screen and applies the rectangles below a canvas of either mode.
 * Refresh settles the canvas's own size, position and scale first, then LayOut goes down the tree,
 * handling a parent before its children.
 */
#include "engine/ui/canvas.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Engine {
namespace {
void LayOut(Transform& t) {
    for (Transform* child : t.children()) {
        // An inactive child is skipped with its whole subtree, which keeps its last placement.
        if (!child->gameObject().activeSelf()) continue;
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->Apply();
        LayOut(*child);
    }
}
}  // namespace

void Canvas::Refresh(ScreenSize screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        auto* scaler = GetComponent<CanvasScaler>();
        scaleFactor_ = scaler ? scaler->ScaleFor(screen) : 1;
        if (rt) {
            rt->SetPivot({0.5f, 0.5f});
            // The size is divided by the factor that the scale below multiplies back: 1600 pixels
            // at factor 2 make 800 units.
            rt->SetSizeDelta({screen.width / scaleFactor_, screen.height / scaleFactor_});
        }
        transform().SetPosition({screen.width * 0.5f, screen.height * 0.5f, 0});
        transform().SetLocalScale({scaleFactor_, scaleFactor_, 1});
        transform().SetAngle(0);
    } else {
        scaleFactor_ = 1;
    }
    LayOut(transform());
}

Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::Main(world());
}

Vector2 Canvas::WorldToScreen(Vector3 p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return p.xy();
    Camera* cam = EventCamera();
    return cam ? cam->WorldToScreenPoint(p).xy() : p.xy();
}

}  // namespace Engine

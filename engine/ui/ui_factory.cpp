/*
 * Assembles UI objects in code and converts points between a rectangle and the screen. The Create
 * functions make an object with a RectTransform, and the Add functions put components on an
 * existing one; they return plain pointers for further setup by the caller. The two point
 * functions bring the rectangle's chain up to date before they read its transform.
 */
#include "engine/ui/ui_factory.h"

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_particles.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Engine {
namespace Ui {

RectTransform* CreateCanvas(World& world, std::string name, Transform* parent, Vector2 reference, float match,
                            int sortingOrder) {
    GameObject* go = world.CreateObject(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
    return rt;
}

RectTransform* CreateRect(std::string name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                          Vector2 pivot) {
    RectTransform* rt = RectTransform::Create(parent->world(), std::move(name), parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    // With both anchors on one point, the size delta is the whole size.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* CreateStretched(std::string name, RectTransform* parent, float margin) {
    RectTransform* rt = RectTransform::Create(parent->world(), std::move(name), parent);
    rt->Stretch();
    // The maximum corner takes the negative margin: 10 insets each side by 10, so the rectangle is
    // 20 narrower and 20 lower than its parent.
    rt->SetOffsetMin({margin, margin});
    rt->SetOffsetMax({-margin, -margin});
    return rt;
}

Image* AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color) {
    auto* image = rect.gameObject().AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

Label* AddLabel(RectTransform& rect, std::string text, float fontSize, Color color) {
    auto* label = rect.gameObject().AddComponent<Label>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

ParticleSystem* AddParticles(RectTransform& rect) {
    auto* ps = rect.gameObject().AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    rect.gameObject().AddComponent<CanvasParticles>();
    return ps;
}

}  // namespace Ui

Vector2 ScreenPointOf(RectTransform& rect, Vector2 n) {
    rect.ApplyChain();
    Rect r = rect.rect();
    // n runs over the local rectangle: with x -50 and width 100, 0.25 gives -25. Values outside 0
    // to 1 give points beyond the edges.
    Vector3 world = rect.transform().TransformPoint({r.x + r.width * n.x, r.y + r.height * n.y, 0});
    Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->WorldToScreen(world) : world.xy();
}

Vector2 LocalPointOf(RectTransform& rect, Vector2 screen) {
    rect.ApplyChain();
    // Without a world-space canvas, the pixel is taken as a world position at the rectangle's
    // depth. With one, the camera's hit on the plane of that z replaces it; if there is no camera
    // or no hit, the pixel's coordinates stay.
    Vector3 world{screen.x, screen.y, rect.transform().position().z};
    Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    if (canvas && canvas->renderMode == Canvas::RenderMode::WorldSpace)
        if (Camera* cam = canvas->EventCamera())
            if (auto p = cam->ScreenPointToPlane(screen, world.z)) world = *p;
    return rect.transform().InverseTransformPoint(world).xy();
}

}  // namespace Engine

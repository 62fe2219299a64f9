/*
 * Flattens a world's canvases into one list of graphics, back to front. DrawnCanvases picks the
 * outermost canvases and sorts them; each is refreshed before Walk, because the walk reads the
 * placements Refresh sets. Walk hands alpha, pointer blocking and clip down by value, so siblings
 * do not affect each other. Graphics under a nested canvas are listed with the outer canvas as
 * theirs.
 */
#include "engine/ui/canvas_items.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Engine {
namespace {

// What the ancestors impose on a node. An absent clip means no mask applies, which differs from a
// clip of zero size, where the masks do not overlap.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    std::optional<Rect> clip;
};

Rect ScreenBox(const Affine2& toScreen, const Rect& r) {
    // All four corners are mapped because rotation can make any of them the extreme one. The box
    // stays upright: a 2 by 2 square turned by 45 degrees gets one about 2.83 wide.
    Vector2 c[4] = {toScreen.Apply({r.xMin(), r.yMin()}), toScreen.Apply({r.xMax(), r.yMin()}),
                    toScreen.Apply({r.xMax(), r.yMax()}), toScreen.Apply({r.xMin(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet would give a negative size: x from 0 to 10 against 20 to 30
    // yields x0 = 20 and x1 = 10, cut to width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Local space of a transform to screen pixels, through the canvas's camera for a world-space canvas.
Affine2 ToScreen(const Transform& t, const Canvas& canvas) {
    Affine2 a = Affine2::Of(t);
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return a;
    Camera* cam = canvas.EventCamera();
    if (!cam) return a;
    // A plane facing the camera maps to the screen by a uniform scale: three points fix it.
    Vector2 o = cam->WorldToScreenPoint(Vector3(a.origin, a.z)).xy();
    Vector2 x = cam->WorldToScreenPoint(Vector3(a.origin + a.ex, a.z)).xy();
    Vector2 y = cam->WorldToScreenPoint(Vector3(a.origin + a.ey, a.z)).xy();
    bool behind = cam->WorldToScreenPoint(Vector3(a.origin, a.z)).z <= cam->nearClipPlane;
    // Zero axes collapse the graphic to a point, since a place at or before the near plane has no
    // usable projection.
    if (behind) return {{}, {}, {}, a.z};
    return {o, x - o, y - o, a.z};
}

void Walk(Transform& t, Canvas& canvas, WalkState state, std::vector<CanvasItem>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // The clip is kept because masks are not groups. Alpha and blocking start again, which
        // also drops what an earlier group on this same object contributed.
        if (g->ignoreParentGroups) state = WalkState{1, true, state.clip};
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt && go.GetComponent<RectMask>() && go.GetComponent<RectMask>()->enabled()) {
        // The clip is set before this object's graphics are listed, so a mask also cuts the
        // graphics on its own object.
        Rect box = ScreenBox(ToScreen(t, canvas), rt->rect());
        state.clip = state.clip ? Intersect(*state.clip, box) : box;
    }
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back({g, &canvas, ToScreen(t, canvas), state.alpha, state.blocks, state.clip});
    for (Transform* child : t.children()) Walk(*child, canvas, state, out);
}

// An object's first canvas, when it is active and enabled, holds what is below it.
bool HoldsCanvas(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isActiveAndEnabled();
}

// The top canvases in walk order: a canvas below a canvas is part of it.
void FindCanvases(World& world, std::vector<Canvas*>& out) {
    for (Component* c : world.Live(LiveKind::Canvas)) {
        GameObject& go = c->gameObject();
        // Only the first canvas of an object counts, so an object with two is not walked twice.
        if (go.GetComponent<Canvas>() != c) continue;
        bool inner = false;
        // The search goes through all ancestors, not just the parent. A disabled outer canvas does
        // not count, so an inner one below it becomes a top canvas.
        for (Transform* t = go.transform().parent(); t && !inner; t = t->parent())
            inner = HoldsCanvas(t->gameObject());
        if (!inner) out.push_back(static_cast<Canvas*>(c));
    }
}

// The top canvases in drawing order.
std::vector<Canvas*> DrawnCanvases(World& world) {
    std::vector<Canvas*> canvases;
    FindCanvases(world, canvases);
    // World-space canvases first (they belong with the world), then overlays by sorting order.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        bool wa = a->renderMode == Canvas::RenderMode::WorldSpace, wb = b->renderMode == Canvas::RenderMode::WorldSpace;
        // The mode outranks the order: a world-space canvas with order 5 still comes before an
        // overlay with order 0.
        if (wa != wb) return wa;
        // Canvases of equal order keep their walk order, as the sort is stable.
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace

std::vector<CanvasItem> CollectCanvasItems(World& world, ScreenSize screen) {
    std::vector<CanvasItem> items;
    for (Canvas* canvas : DrawnCanvases(world)) {
        canvas->Refresh(screen);
        Walk(canvas->transform(), *canvas, {}, items);
    }
    return items;
}

std::vector<Canvas*> LayOutCanvases(World& world, ScreenSize screen) {
    std::vector<Canvas*> canvases = DrawnCanvases(world);
    for (Canvas* canvas : canvases) canvas->Refresh(screen);
    return canvases;
}

}  // namespace Engine

/*
 * Turns touches and the mouse wheel into pointer events on UI objects. BeginFrame keeps one
 * PointerEventData per finger in pointers_, casts a ray for the topmost graphic and passes the
 * result to Press, Move or Release. These climb from the hit object to the nearest one with a
 * fitting handler, and targets chosen at the press are kept for later frames. Handlers may destroy
 * objects, so targets are held as handles and read again after calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/assert.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
namespace {

template <class H, class F>
bool Run(GameObject& target, F&& call) {
    bool any = false;
    // Handles are gathered before the first call, because a handler may add or remove components
    // and so upset a walk over the live list.
    std::vector<Handle<Component>> handlers;
    for (auto& c : target.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.Get();  // an earlier handler may have destroyed it
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

template <class H>
bool Has(const GameObject& target) {
    for (auto& c : target.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

bool HasHandler(const GameObject& go, PointerEvent kind) {
    switch (kind) {
        case PointerEvent::Down: return Has<PointerDownHandler>(go);
        case PointerEvent::Up: return Has<PointerUpHandler>(go);
        case PointerEvent::Click: return Has<PointerClickHandler>(go);
        case PointerEvent::Enter: return Has<PointerEnterHandler>(go);
        case PointerEvent::Exit: return Has<PointerExitHandler>(go);
        case PointerEvent::BeginDrag: return Has<BeginDragHandler>(go);
        case PointerEvent::Drag: return Has<DragHandler>(go);
        case PointerEvent::EndDrag: return Has<EndDragHandler>(go);
        case PointerEvent::Scroll: return Has<ScrollHandler>(go);
    }
    return false;
}

// A null node gives false. EnterExit relies on this when the pointer leaves everything: no common
// object is found, so exits run up to the root.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* node) {
    for (const Transform* t = node ? &node->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

}  // namespace

bool ExecutePointerEvent(GameObject& go, PointerEvent kind, PointerEventData& d) {
    switch (kind) {
        case PointerEvent::Down: return Run<PointerDownHandler>(go, [&](auto& h) { h.OnPointerDown(d); });
        case PointerEvent::Up: return Run<PointerUpHandler>(go, [&](auto& h) { h.OnPointerUp(d); });
        case PointerEvent::Click: return Run<PointerClickHandler>(go, [&](auto& h) { h.OnPointerClick(d); });
        case PointerEvent::Enter: return Run<PointerEnterHandler>(go, [&](auto& h) { h.OnPointerEnter(d); });
        case PointerEvent::Exit: return Run<PointerExitHandler>(go, [&](auto& h) { h.OnPointerExit(d); });
        case PointerEvent::BeginDrag: return Run<BeginDragHandler>(go, [&](auto& h) { h.OnBeginDrag(d); });
        case PointerEvent::Drag: return Run<DragHandler>(go, [&](auto& h) { h.OnDrag(d); });
        case PointerEvent::EndDrag: return Run<EndDragHandler>(go, [&](auto& h) { h.OnEndDrag(d); });
        case PointerEvent::Scroll: return Run<ScrollHandler>(go, [&](auto& h) { h.OnScroll(d); });
    }
    return false;
}

// Only looks and calls nothing. The nearest object at or above the start wins, so a button
// receives a click that lands on its label.
GameObject* GetEventHandler(GameObject* start, PointerEvent kind) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler(t->gameObject(), kind)) return &t->gameObject();
    return nullptr;
}

GameObject* ExecuteHierarchy(GameObject* start, PointerEvent kind, PointerEventData& data) {
    GameObject* handler = GetEventHandler(start, kind);
    // The event goes to the nearest handling object and climbs no further, even if an ancestor
    // handles the same kind.
    if (handler) ExecutePointerEvent(*handler, kind, data);
    return handler;
}

EventSystem::EventSystem(World& world) : world_(world) {
    // The first event system stays registered; a second one is reported and left unregistered.
    if (world.Service<EventSystem>()) VELORIN_MISUSE("[EventSystem] The world has an event system already");
    else world.SetService(this);
}

EventSystem::~EventSystem() { world_.ClearService(this); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    // Collected afresh: graphics of an earlier frame may be gone.
    const Screen& screen = world_.screen();
    std::vector<CanvasItem> items = CollectCanvasItems(world_, {screen.width, screen.height});
    std::vector<RaycastResult> hits;
    // Items are listed back to front, so walking in reverse puts the topmost hit first, which is
    // the one RaycastTop takes.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const CanvasItem& item = *it;
        // A graphic skipped here lets the point through to whatever lies beneath it.
        if (!item.blocksRaycasts || !item.graphic->raycastTarget) continue;
        if (item.clip && !item.clip->Contains(p)) continue;
        if (!item.graphic->RaycastLocal(item.toScreen.Inverse(p))) continue;
        // The hit count so far serves as the index: 0 for the topmost, 1 for the next below.
        hits.push_back({&item.graphic->gameObject(), item.graphic, p, static_cast<int>(hits.size())});
    }
    return hits;
}

RaycastResult EventSystem::RaycastTop(Vector2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? RaycastResult{nullptr, nullptr, p, 0} : hits.front();
}

const PointerEventData* EventSystem::GetPointerEventData(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    const PointerEventData* d = GetPointerEventData(id);
    return d && d->pointerEnter;
}

void EventSystem::EnterExit(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.Get();
    if (old == target) return;
    // The lowest object above both keeps the pointer: it gets neither exit nor enter.
    GameObject* common = nullptr;
    for (Transform* t = old ? &old->transform() : nullptr; t && !common; t = t->parent())
        if (IsAncestorOrSelf(&t->gameObject(), target)) common = &t->gameObject();
    // Exits run from the old object upward and stop below the common one. Going from panel/a to
    // panel/b, a exits and b enters, while panel gets neither.
    for (Transform* t = old ? &old->transform() : nullptr; t && &t->gameObject() != common; t = t->parent()) {
        GameObject& go = t->gameObject();
        ExecutePointerEvent(go, PointerEvent::Exit, d);
        std::erase(d.hovered, Handle<GameObject>(&go));
    }
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // see the new one.
    d.pointerEnter = target;
    std::vector<GameObject*> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t && &t->gameObject() != common; t = t->parent())
        chain.push_back(&t->gameObject());
    for (GameObject* go : chain) {
        ExecutePointerEvent(*go, PointerEvent::Enter, d);
        d.hovered.emplace_back(go);
    }
}

void EventSystem::Press(PointerEventData& d) {
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset before the Down event, so a Down handler can switch it off and have the drag begin at
    // the next Move, whatever the distance.
    d.useDragThreshold = true;
    d.delta = {};
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    EnterExit(d, hit);
    GameObject* pressed = ExecuteHierarchy(hit, PointerEvent::Down, d);
    // With no Down handler, the object that would take the click counts as pressed, so that
    // Release can match it.
    if (!pressed) pressed = GetEventHandler(hit, PointerEvent::Click);
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // The drag target is fixed here and stays the same even when the pointer later leaves the
    // object.
    d.pointerDrag = GetEventHandler(hit, PointerEvent::Drag);
    // A press that finds no handler clears the selection.
    selected_ = pressed;
}

void EventSystem::Move(PointerEventData& d) {
    EnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 36
        // + 64 = 100 and starts the drag.
        bool far = (d.pressPosition - d.position).SqrMagnitude() >= pixelDragThreshold * pixelDragThreshold;
        if (d.useDragThreshold && !far) return;
        ExecutePointerEvent(*drag, PointerEvent::BeginDrag, d);
        d.dragging = true;
    }
    // A drag takes the pointer from the control it pressed: that one gets its up and no click.
    if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
        ExecutePointerEvent(*press, PointerEvent::Up, d);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // pointerDrag is read again because the handlers called above may have destroyed its object. A
    // pointer that did not move sends no Drag.
    if (d.delta.SqrMagnitude() > 0 && d.pointerDrag) ExecutePointerEvent(*d.pointerDrag.Get(), PointerEvent::Drag, d);
}

void EventSystem::Release(PointerEventData& d, bool canceled) {
    GameObject* press = d.pointerPress.Get();
    if (press) ExecutePointerEvent(*press, PointerEvent::Up, d);
    // A click needs the release to land on the handler that was pressed; sliding off a button
    // before letting go gives it an Up and no Click.
    GameObject* clickHandler = GetEventHandler(d.pointerCurrentRaycast.gameObject.Get(), PointerEvent::Click);
    // press was read before the Up event, so d.pointerPress is tested again in case the Up handler
    // destroyed the object.
    if (!canceled && press && d.eligibleForClick && press == clickHandler && d.pointerPress)
        ExecutePointerEvent(*press, PointerEvent::Click, d);
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging) ExecutePointerEvent(*drag, PointerEvent::EndDrag, d);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    // With no target, the remaining hovered chain gets its exits, after Up, Click and EndDrag have
    // been sent.
    EnterExit(d, nullptr);
}

void EventSystem::BeginFrame() {
    std::vector<int> seen;
    for (const Touch& t : world_.input().touches()) {
        seen.push_back(t.fingerId);
        // A finger not yet tracked counts as begun in any phase, so a touch first seen midway
        // still gets a press. This must be tested before the lookup below creates the entry.
        bool began = t.phase == TouchPhase::Began || !pointers_.count(t.fingerId);
        PointerEventData& d = pointers_[t.fingerId];
        if (began) d = PointerEventData{};
        d.pointerId = t.fingerId;
        // Taken before position is overwritten, since it needs last frame's value.
        d.delta = began ? Vector2{} : t.position - d.position;
        d.position = t.position;
        d.used = false;
        d.pointerCurrentRaycast = RaycastTop(t.position);
        if (began) Press(d);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The last motion is applied before the release. A touch that begins and ends within
            // one frame goes from Press straight to Release.
            if (!began) Move(d);
            Release(d, t.phase == TouchPhase::Canceled);
            pointers_.erase(t.fingerId);
        } else if (!began) {
            Move(d);
        }
    }
    // Pointers that vanished without an end (input reset) are canceled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            Release(it->second, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    Vector2 wheel = world_.input().mouseScrollDelta();
    if (wheel.SqrMagnitude() > 0) {
        // The wheel uses its own temporary data outside pointers_, so scrolling leaves presses and
        // drags in progress untouched.
        PointerEventData d;
        d.position = world_.input().mousePosition();
        d.scrollDelta = wheel;
        d.pointerCurrentRaycast = RaycastTop(d.position);
        ExecuteHierarchy(d.pointerCurrentRaycast.gameObject.Get(), PointerEvent::Scroll, d);
    }
}

}  // namespace Engine

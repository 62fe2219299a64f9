/*
 * Works out where the content must stand to show an item, then puts it there at once or starts a
 * routine that moves it frame by frame. RollFor checks the references and picks the axis; the two
 * axis methods compute a clamped target and ScrollTo applies it. While a roll runs, Update watches
 * for a touch that should stop it. The running routine is held in roll_, which starting, stopping
 * and IsRolling share.
 */
#include "framework/scroll_roller.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/fitable.h"

namespace Framework {
namespace {

using Engine::RectTransform;
using Engine::Vector2;

// Smooth-damp slows down near its target, so a roll ends once it is closer than this, without a
// final snap.
constexpr float kRollEndDistance = 3;

struct Neighbours {
    RectTransform* previous;
    RectTransform* current;
    RectTransform* next;
};

// At either end of the list a neighbour is null, and the roll methods fall back to the content's
// own edge.
Neighbours Around(Fitable& fitable, int index) {
    return {fitable.GetChild(index - 1), fitable.GetChild(index), fitable.GetChild(index + 1)};
}

// The earliest touch still down (a finger lifted this frame no longer holds the list).
bool PrimaryPointerHeld(const Engine::Input& input, Vector2& position) {
    for (const Engine::Touch& t : input.touches()) {
        if (t.phase == Engine::TouchPhase::Ended || t.phase == Engine::TouchPhase::Canceled) continue;
        position = t.position;
        return true;
    }
    return false;
}

}  // namespace

void ScrollRoller::Awake() {
    if (!scrollRect) scrollRect = GetComponent<Engine::ScrollRect>();
}

void ScrollRoller::RollFor(int index, RollType rollType, bool instantly) {
    RectTransform* view = GetComponent<RectTransform>();
    // The item is checked here because the roll methods use n.current without a test.
    if (!view || !fitable || !scrollRect || !scrollRect->content || !fitable->GetChild(index)) return;
    if (scrollRect->horizontal) RollHorizontally(view->rect().width, index, rollType, instantly);
    else RollVertically(view->rect().height, index, rollType, instantly);
}

void ScrollRoller::RollHorizontally(float width, int index, RollType rollType, bool instantly) {
    RectTransform& content = *scrollRect->content;
    float contentX = content.anchoredPosition().x, contentWidth = content.rect().width;
    Neighbours n = Around(*fitable, index);
    Vector2 pCur = n.current->anchoredPosition();
    float left = 0;
    if (n.previous) left = n.previous->anchoredPosition().x + n.previous->rect().width * (1 - n.previous->pivot().x);
    // The next item's left edge, taken with the current item's pivot.
    float right = n.next ? n.next->anchoredPosition().x - n.next->rect().width * n.current->pivot().x : contentWidth;
    if (rollType == RollType::Center) {
        left = pCur.x - width / 2;
    } else {
        // Content x is negative once scrolled, so its absolute value is the view's left edge in
        // content space.
        float offset = std::fabs(contentX);
        // An item starting before the view's left edge keeps left as it is and is aligned to that
        // edge. Otherwise only an item reaching past the right edge moves the list: width 300,
        // offset 200, left 450, right 560 gives 300 < 360, so left = 260 and the view covers 260
        // to 560.
        if (left - offset >= 0) {
            if (!(width < right - offset)) return;  // already in view
            left = right - width;
        }
    }
    // Content x runs from -range to 0; content shorter than the view has range 0 and stays at the
    // start.
    float range = contentWidth > width ? contentWidth - width : 0;
    ScrollTo(Engine::Mathf::Clamp(-left, -range, 0), true, instantly);
}

void ScrollRoller::RollVertically(float height, int index, RollType rollType, bool instantly) {
    RectTransform& content = *scrollRect->content;
    float contentY = content.anchoredPosition().y, contentHeight = content.rect().height;
    Neighbours n = Around(*fitable, index);
    float top = 0;
    if (n.previous) top = n.previous->anchoredPosition().y - n.previous->rect().height * (1 - n.previous->pivot().y);
    float bottom = n.next ? n.next->anchoredPosition().y + n.next->rect().height * n.next->pivot().y : contentHeight;
    if (rollType == RollType::Center) {
        top = std::fabs(n.current->anchoredPosition().y) - height / 2;
    } else {
        // Content y grows as the list scrolls down while the items' y values are negative, hence
        // the absolute values and the positive clamp range.
        float offset = contentY;
        top = std::fabs(top);
        if (top - offset >= 0) {
            bottom = std::fabs(bottom);
            if (!(height < bottom - offset)) return;  // already in view
            top = bottom - height;
        }
    }
    float range = contentHeight > height ? contentHeight - height : 0;
    ScrollTo(Engine::Mathf::Clamp(top, 0, range), false, instantly);
}

void ScrollRoller::ScrollTo(float target, bool horizontal, bool instantly) {
    if (instantly) {
        RectTransform& content = *scrollRect->content;
        Vector2 p = content.anchoredPosition();
        (horizontal ? p.x : p.y) = target;
        content.SetAnchoredPosition(p);
        return;
    }
    // The old roll and the scroll view's own movement are stopped first, so that only one of them
    // drives the content.
    StopRoutine(roll_);
    scrollRect->StopMovement();
    roll_ = StartRoutine(Roll_Routine(target, horizontal));
}

// Horizontal rolls keep their velocity for the next one; vertical rolls start at rest.
Engine::Routine ScrollRoller::Roll_Routine(float target, bool horizontal) {
    Engine::Handle<RectTransform> content = scrollRect->content;
    float verticalVelocity = 0;
    // SmoothDamp updates the velocity through this reference on each frame, so it must outlive the
    // waits: the local lives in the routine's frame, hVelocity in the component.
    float& velocity = horizontal ? hVelocity : verticalVelocity;
    // The handle is read again after each wait, so the roll ends if the content is gone.
    while (RectTransform* rt = content.Get()) {
        Vector2 p = rt->anchoredPosition();
        float& along = horizontal ? p.x : p.y;
        along = Engine::Mathf::SmoothDamp(along, target, velocity, smoothTime, world().time().unscaledDeltaTime);
        rt->SetAnchoredPosition(p);
        if (std::fabs(along - target) < kRollEndDistance) co_return;
        co_await Engine::NextFrame{};
    }
}

void ScrollRoller::Update() {
    if (continueRollOnTap || !roll_.IsRunning()) return;
    RectTransform* view = GetComponent<RectTransform>();
    if (!view) return;
    // Null is a valid result, so a flag records that the search was done; a canvas change after
    // that is not noticed.
    if (!cameraSearched_) {
        auto* canvas = view->gameObject().GetComponentInParent<Engine::Canvas>();
        parentCamera = canvas ? canvas->EventCamera() : nullptr;
        cameraSearched_ = true;
    }
    // The point maps through the same canvas camera.
    Vector2 position;
    bool held = PrimaryPointerHeld(world().input(), position);
    // The position is filled in only when a touch is held, so held is tested first.
    if (held && view->rect().Contains(Engine::LocalPointOf(*view, position))) StopRoutine(roll_);
}

}  // namespace Framework

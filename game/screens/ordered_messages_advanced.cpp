/*
 * Lays out live messages from two parallel vectors, one of rect handles and one of layout numbers,
 * which grow and shrink together. Add puts a message in at its starting point and calls Align,
 * which turns the heights into target offsets. Update then glides each live rect towards its
 * target every frame, so Align itself moves nothing on screen.
 */
#include "game/screens/ordered_messages_advanced.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/poolable.h"

namespace Velorin {

void OrderedMessagesAdvanced::Add(Framework::Poolable* message, bool pinned) {
    auto* rt = message ? message->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return;
    if (rt->transform().parent() != &transform()) rt->transform().SetParent(&transform(), false);
    float height = rt->rect().height;
    rt->SetAnchoredPosition({0, startIndent + height * 0.5f});
    Engine::Vector3 local = rt->transform().localPosition();
    rt->transform().SetLocalPosition({local.x, local.y, 0});
    // While a pinned message lives, new ones go in at index 1, behind it; otherwise at 0.
    size_t at = pinnedFirst_ ? std::min<size_t>(1, messages_.size()) : 0;
    messages_.insert(messages_.begin() + static_cast<std::ptrdiff_t>(at), Engine::Handle<Engine::RectTransform>(rt));
    messagesCfg_.insert(messagesCfg_.begin() + static_cast<std::ptrdiff_t>(at), Engine::Vector3{height, 0, 0});
    if (!pinnedFirst_ && pinned) pinnedFirst_ = message;
    Align();
}

void OrderedMessagesAdvanced::Remove(Framework::Poolable* message) {
    if (!message) return;
    if (pinnedFirst_.Get() == message) pinnedFirst_ = nullptr;
    auto* rt = message->GetComponent<Engine::RectTransform>();
    auto it = std::find(messages_.begin(), messages_.end(), Engine::Handle<Engine::RectTransform>(rt));
    if (!rt || it == messages_.end()) return;
    size_t index = static_cast<size_t>(it - messages_.begin());
    // A slot in the middle only loses its handle: its height must survive in messagesCfg_, where
    // Align reads it as the gap.
    if (index + 1 == messages_.size()) {
        messages_.pop_back();
        messagesCfg_.pop_back();
    } else {
        *it = nullptr;
    }
}

// With startIndent 10, space 8, pivots of 0.5 and heights 40 and 60, the targets are 10 + 20 = 30
// and 58 + 30 = 88.
void OrderedMessagesAdvanced::Align() {
    float y = startIndent;
    for (size_t i = 0; i < messages_.size(); ++i) {
        if (Engine::RectTransform* rt = messages_[i].Get()) {
            float height = rt->rect().height;
            y += height * 0.5f;
            messagesCfg_[i].y = y;
            y += height * rt->pivot().y;
        } else {
            y += messagesCfg_[i].x;  // the gap stays
        }
        y += space;
    }
}

void OrderedMessagesAdvanced::Update() {
    float dt = world().time().deltaTime;
    for (size_t i = 0; i < messages_.size(); ++i) {
        Engine::RectTransform* rt = messages_[i].Get();
        if (!rt) continue;
        Engine::Vector2 p = rt->anchoredPosition();
        // The velocity in z is carried from frame to frame, so a new target bends a glide under
        // way.
        p.y = Engine::Mathf::SmoothDamp(p.y, messagesCfg_[i].y, messagesCfg_[i].z, smoothTime, dt);
        rt->SetAnchoredPosition(p);
    }
}

}  // namespace Velorin

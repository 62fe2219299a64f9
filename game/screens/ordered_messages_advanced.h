#pragma once
// A column of live messages: the newest nearest the origin (or just after a pinned one), each gliding
// to its slot. A removed message leaves its slot as a gap of its height, so the messages behind it do
// not jump; only a slot that is last when its message goes is dropped.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace Engine {
class RectTransform;
}
namespace Framework {
class Poolable;
}

namespace Velorin {

class OrderedMessagesAdvanced : public Engine::Component {
public:
    // Template data.
    float smoothTime = 0.1f;  // seconds of the glide to a slot
    float startIndent = 10;   // from the origin to the first message's near edge
    float space = 8;          // between neighbours
    float endIndent = 10;

    // Places the message at the start of the column (under the column's node) and realigns; pinned: it
    // stays first while it lives, unless another is pinned already.
    void Add(Framework::Poolable* message, bool pinned);
    // Empties the message's slot; the others keep their targets.
    void Remove(Framework::Poolable* message);
    // Recomputes the target offsets of all slots.
    void Align();

    // The slots, first = nearest the origin; an emptied slot holds null.
    const std::vector<Engine::Handle<Engine::RectTransform>>& Messages() const { return messages_; }
    // Per slot: x = the height when added, y = the target offset, z = the glide velocity.
    const std::vector<Engine::Vector3>& MessagesCfg() const { return messagesCfg_; }
    Framework::Poolable* PinnedFirst() const { return pinnedFirst_.Get(); }

protected:
    void Update() override;

private:
    std::vector<Engine::Handle<Engine::RectTransform>> messages_;
    std::vector<Engine::Vector3> messagesCfg_;
    Engine::Handle<Framework::Poolable> pinnedFirst_;
};

}  // namespace Velorin

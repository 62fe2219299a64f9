#include "game/screens/ordered_messages.h"

#include "engine/game_object.h"
#include "framework/ribbon.h"

namespace Velorin {

void OrderedMessages::Update() {
    Engine::Transform& self = transform();
    // Moving a child reorders the list being walked: walk a snapshot of this frame's order.
    for (size_t i = 0, n = self.childCount(); i < n; ++i) {
        Engine::Transform* child = self.GetChild(i);
        if (!child) break;
        const Engine::GameObject& go = child->gameObject();
        uint64_t key = (static_cast<uint64_t>(go.HandleIndex()) << 32) | go.HandleGeneration();
        bool active = go.activeSelf();
        auto seen = activities_.find(key);
        if (seen != activities_.end() && seen->second == active) continue;
        if (active && child->GetSiblingIndex() != static_cast<int>(n) - 1) {
            child->SetAsLastSibling();
            --i;  // the next child moved into this place
            --n;  // and the moved one is not visited again
        }
        if (ribbon) ribbon->FitOnlyActive();
        activities_[key] = active;
    }
}

}  // namespace Velorin

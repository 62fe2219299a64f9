/*
 * Keeps the list of child rectangles that layouts work from. Each read goes through RefreshChilds,
 * which brings childs in line with the transform's present children, and Filter then derives the
 * subset to lay out. The reference Filter returns is to a member that the next Filter call
 * refills.
 */
#include "framework/fitable.h"

#include <algorithm>

#include "engine/game_object.h"

namespace Framework {

void Fitable::RefreshChilds() {
    Engine::Transform& self = transform();
    if (followSiblingOrder) {
        childs.clear();
        for (Engine::Transform* child : self.children())
            if (auto* rt = child->gameObject().GetComponent<Engine::RectTransform>()) childs.emplace_back(rt);
        childsInitialized = true;
        return;
    }
    // Only destroyed or reparented children are removed, so the survivors keep their first-seen
    // order and newcomers go to the end.
    std::erase_if(childs, [&](const Engine::Handle<Engine::RectTransform>& h) {
        Engine::RectTransform* rt = h.Get();
        return !rt || rt->transform().parent() != &self;
    });
    for (Engine::Transform* child : self.children()) {
        auto* rt = child->gameObject().GetComponent<Engine::RectTransform>();
        if (!rt) continue;
        bool known = std::any_of(childs.begin(), childs.end(), [&](auto& h) { return h.Get() == rt; });
        if (!known) childs.emplace_back(rt);
    }
    childsInitialized = true;
}

const std::vector<Engine::RectTransform*>& Fitable::Filter(bool onlyActive) {
    RefreshChilds();
    filteredChilds.clear();
    filteredIndices.clear();
    for (size_t i = 0; i < childs.size(); ++i) {
        Engine::RectTransform* rt = childs[i].Get();
        if (!rt || (onlyActive && !rt->gameObject().activeSelf())) continue;
        filteredChilds.push_back(rt);
        // With the second of three children inactive, an active-only pass stores places 0 and 2.
        filteredIndices.push_back(static_cast<int>(i));
    }
    return filteredChilds;
}

void Fitable::AnchorAt(Engine::RectTransform& child, Engine::Vector2 anchor) {
    if (child.anchorMin() == anchor && child.anchorMax() == anchor) return;
    // Read before the anchors move: a child stretched over 300 units with a size delta of -20
    // measures 280, and needs a delta of 280 once its anchors coincide.
    Engine::Vector2 size = child.rect().Size();
    child.SetAnchors(anchor, anchor);
    child.SetSizeDelta(size);
}

Engine::RectTransform* Fitable::GetChild(int index) {
    RefreshChilds();
    return index >= 0 && index < static_cast<int>(childs.size()) ? childs[index].Get() : nullptr;
}

int Fitable::GetChildCount() {
    RefreshChilds();
    return static_cast<int>(childs.size());
}

}  // namespace Framework

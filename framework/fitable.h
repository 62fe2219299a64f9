#pragma once
// The base of list layouts: the children it lays out, in the order it first saw them (or, with
// followSiblingOrder, in their current sibling order). Children added since are appended and children
// gone are dropped each time the list is read.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/rect_transform.h"

namespace Framework {

class Fitable : public Engine::Component {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type type = Type::Vertical;
    bool followSiblingOrder = false;
    std::vector<Engine::Handle<Engine::RectTransform>> childs;
    std::vector<Engine::RectTransform*> filteredChilds;  // what the last fit laid out
    bool childsInitialized = false;

    // Lays out the children, only the active ones when asked.
    virtual void Fit(bool onlyActive) = 0;
    void FitAll() { Fit(false); }
    void FitOnlyActive() { Fit(true); }
    // Sizes the container for count children of the first child's size, before they exist.
    virtual void EstimateAndFit(int count) {}

    Engine::RectTransform* GetChild(int index);
    int GetChildCount();

protected:
    // The children to lay out, in order; also kept in filteredChilds, with their places in childs in
    // filteredIndices.
    const std::vector<Engine::RectTransform*>& Filter(bool onlyActive);
    std::vector<int> filteredIndices;
    // The container's rectangle (null without one).
    Engine::RectTransform* Container() const { return GetComponent<Engine::RectTransform>(); }
    // Length along the layout's axis, and across it.
    float Along(Engine::Vector2 size) const { return type == Type::Vertical ? size.y : size.x; }
    // Anchors a child at one point of the container, keeping its size.
    static void AnchorAt(Engine::RectTransform& child, Engine::Vector2 anchor);
    // Where children are anchored: the top centre (Vertical) or the left middle (Horizontal).
    Engine::Vector2 StartAnchor() const { return type == Type::Vertical ? Engine::Vector2{0.5f, 1} : Engine::Vector2{0, 0.5f}; }
    Engine::RectTransform::Axis AxisAlong() const {
        return type == Type::Vertical ? Engine::RectTransform::Axis::Vertical : Engine::RectTransform::Axis::Horizontal;
    }

private:
    void RefreshChilds();
};

}  // namespace Framework

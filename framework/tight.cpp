/*
 * Takes the indents and gaps off the container's length, divides the rest by the total weight, and
 * walks the children with a cursor. Unlike a layout that grows with its children, it leaves the
 * container's size alone.
 */
#include "framework/tight.h"

namespace Framework {

float Tight::WeightOf(int childIndex) const {
    return childIndex < static_cast<int>(weights.size()) ? weights[childIndex] : 1.0f;
}

void Tight::Fit(bool onlyActive) {
    using Engine::Vector2;
    Engine::RectTransform* self = Container();
    if (!self) return;
    const auto& children = Filter(onlyActive);
    int n = static_cast<int>(children.size());
    // Weights follow the full child list, so skipping an inactive child skips its weight too.
    float total = 0;
    // Filter comes first: children[i] and filteredIndices[i] must describe the same child.
    for (int index : filteredIndices) total += WeightOf(index);
    float length = Along(self->rect().Size());
    // Length 236 with weights 1, 2, 1 and the defaults: 236 - 20 - 16 = 200 free, 50 per unit,
    // slots of 50, 100 and 50.
    float free = length - startIndent - endIndent - space * static_cast<float>(n > 0 ? n - 1 : 0);
    SizePerWeightUnit = total > 0 ? free / total : 0;
    bool vertical = type == Type::Vertical;
    float cursor = startIndent;
    for (int i = 0; i < n; ++i) {
        Engine::RectTransform* child = children[i];
        float slot = SizePerWeightUnit * WeightOf(filteredIndices[i]);
        AnchorAt(*child, StartAnchor());
        if (forceSize) child->SetSizeWithCurrentAnchors(AxisAlong(), slot);
        Vector2 size = child->rect().Size();
        Vector2 pivot = child->pivot();
        // In that example the second slot starts at 68, so its centre is 118.
        float centre = cursor + slot / 2;
        if (vertical)
            child->SetAnchoredPosition({(pivot.x - 0.5f) * size.x, -centre + (pivot.y - 0.5f) * size.y});
        else
            child->SetAnchoredPosition({centre + (pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y});
        cursor += slot + space;
    }
}

void Tight::Fit(const std::vector<float>& newWeights) {
    weights = newWeights;
    Fit(true);
}

}  // namespace Framework

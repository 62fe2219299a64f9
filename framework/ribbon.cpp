/*
 * Lays children out one after another with a running cursor, then sizes the container from where
 * the cursor ends. Nested lists are fitted before they are measured, because their length moves
 * every later child. The estimate skips the children and works from the first one's length alone.
 */
#include "framework/ribbon.h"

#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "framework/grate.h"

namespace Framework {

void Ribbon::Fit(bool onlyActive) {
    using Engine::Vector2;
    bool vertical = type == Type::Vertical;
    float cursor = startIndent;
    bool any = false;
    for (Engine::RectTransform* child : Filter(onlyActive)) {
        Engine::GameObject& go = child->gameObject();
        // Nested lists first, so their size is known.
        if (auto* nested = go.GetComponent<Fitable>(); nested && (dynamic_cast<Ribbon*>(nested) || dynamic_cast<Grate*>(nested)))
            nested->Fit(onlyActive);
        if (forcePreferredSizeForTextChilds && go.activeSelf())
            if (auto* label = go.GetComponent<Engine::Label>())
                child->SetSizeWithCurrentAnchors(AxisAlong(), vertical ? label->preferredHeight() : label->preferredWidth());
        AnchorAt(*child, StartAnchor());
        Vector2 size = child->rect().Size();
        Vector2 pivot = child->pivot();
        // The pivot terms put the child's near edge at the cursor. Vertical, cursor 10, height 40,
        // pivot 0.5: y = -30, the top edge is at -10, and the next cursor is 58.
        if (vertical)
            child->SetAnchoredPosition({(pivot.x - 0.5f) * size.x, -(cursor + size.y * (1 - pivot.y))});
        else
            child->SetAnchoredPosition({cursor + size.x * pivot.x, (pivot.y - 0.5f) * size.y});
        cursor += Along(size) + space;
        any = true;
    }
    // The last child has no gap after it; without children none was added.
    if (any) cursor -= space;
    if (Engine::RectTransform* self = Container()) self->SetSizeWithCurrentAnchors(AxisAlong(), cursor + endIndent);
}

void Ribbon::EstimateAndFit(int count) {
    Engine::RectTransform* first = GetChild(0);
    float childLength = first ? Along(first->rect().Size()) : 0;
    // Three children of 40 with the default indents and space: 20 + 48 * 3 - 8 = 156.
    float length = startIndent + endIndent + (childLength + space) * count - space;
    if (Engine::RectTransform* self = Container()) self->SetSizeWithCurrentAnchors(AxisAlong(), length);
}

}  // namespace Framework

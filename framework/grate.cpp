/*
 * Lays children out in a grid and sizes the container to match. SizeFor works out the free
 * dimension from the child count, and Fit relies on the rows and cols it leaves behind to turn
 * each child's index into a cell. EstimateAndFit stops after the sizing, so it needs no children.
 */
#include "framework/grate.h"

#include <algorithm>

namespace Framework {
namespace {
// Cells plus the gaps between them.
float Span(int cells, float cell, float spacing) { return cells > 0 ? cells * (cell + spacing) - spacing : 0; }
// Rounds up so a part-filled line gets its space: 7 children in 3 columns give 9 / 3 = 3 rows, and
// none give 0.
int CeilDiv(int n, int d) { return (n + d - 1) / d; }
}  // namespace

void Grate::SizeFor(int n) {
    using Axis = Engine::RectTransform::Axis;
    float width, height;
    if (type == Type::Vertical) {
        // At least one column, since cols is a divisor both here and in Fit.
        cols = std::max(1, cols);
        rows = CeilDiv(n, cols);
        width = Span(cols, cellSize.x, cellSpacing.x) + 2 * sideIndent;
        height = Span(rows, cellSize.y, cellSpacing.y) + startIndent + endIndent;
    } else {
        rows = std::max(1, rows);
        cols = CeilDiv(n, rows);
        width = Span(cols, cellSize.x, cellSpacing.x) + startIndent + endIndent;
        height = Span(rows, cellSize.y, cellSpacing.y) + 2 * sideIndent;
    }
    if (Engine::RectTransform* self = Container()) {
        self->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
        self->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    }
}

void Grate::Fit(bool onlyActive) {
    using Engine::Vector2;
    const auto& children = Filter(onlyActive);
    int n = static_cast<int>(children.size());
    SizeFor(n);
    bool vertical = type == Type::Vertical;
    float gridWidth = Span(cols, cellSize.x, cellSpacing.x);
    float gridHeight = Span(rows, cellSize.y, cellSpacing.y);
    Vector2 step = cellSize + cellSpacing;
    for (int i = 0; i < n; ++i) {
        Engine::RectTransform* child = children[i];
        int c = vertical ? i % cols : i / rows;
        int r = vertical ? i / cols : i % rows;
        AnchorAt(*child, StartAnchor());
        if (forceSize) child->SetSizeDelta(cellSize);
        Vector2 centre;
        if (vertical) {
            // With the default sizes three columns span 3 * 108 - 8 = 316, so their centres lie at
            // x = -108, 0 and 108 from the top centre; y is negative going down, -110 for the
            // first row.
            centre = {-gridWidth / 2 + cellSize.x / 2 + step.x * c, -(startIndent + cellSize.y / 2 + step.y * r)};
        } else {
            centre = {startIndent + cellSize.x / 2 + step.x * c, gridHeight / 2 - cellSize.y / 2 - step.y * r};
        }
        // Measured after any forced resize, because the pivot shift below depends on the final
        // size.
        Vector2 size = child->rect().Size();
        Vector2 pivot = child->pivot();
        // Anchored positions place the pivot, not the centre: a 100 by 200 child with pivot (0, 1)
        // moves by (-50, 100) from the cell's centre.
        child->SetAnchoredPosition({centre.x + (pivot.x - 0.5f) * size.x, centre.y + (pivot.y - 0.5f) * size.y});
    }
}

void Grate::EstimateAndFit(int count) { SizeFor(count); }

}  // namespace Framework

#pragma once
// A grid of equal cells. Vertical: cols per row, filled left to right then down from the top centre;
// Horizontal: rows per column, filled top to bottom then right from the left middle (the start and end
// indents then run along x, the side indent along y).
#include <cstdint>

#include "engine/math.h"
#include "framework/fitable.h"

namespace Framework {

class Grate : public Fitable {
public:
    float startIndent = 10;
    float sideIndent = 20;
    float endIndent = 10;
    Engine::Vector2 cellSize{100, 200};
    Engine::Vector2 cellSpacing{8, 8};
    bool forceSize = false;  // every child gets cellSize
    int32_t cols = 3;
    int32_t rows = 0;  // Vertical: computed; Horizontal: given

    void Fit(bool onlyActive) override;
    void EstimateAndFit(int count) override;

private:
    // Sets rows (Vertical) or cols (Horizontal) for n children and sizes the container.
    void SizeFor(int n);
};

}  // namespace Framework

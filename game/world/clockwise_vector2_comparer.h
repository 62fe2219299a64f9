#pragma once
// Orders directions clockwise from the top: the right half (x >= 0) before the left, the right half from
// high y to low, the left half from low y to high.
#include "engine/math.h"

namespace Velorin {

struct ClockwiseVector2Comparer {
    // Negative when p comes first, positive when q does, 0 when neither.
    static int Compare(Engine::Vector2 p, Engine::Vector2 q);
    // Strict weak order for sorting.
    bool operator()(Engine::Vector2 p, Engine::Vector2 q) const { return Compare(p, q) < 0; }
};

}  // namespace Velorin

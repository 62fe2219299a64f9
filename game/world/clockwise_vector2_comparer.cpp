#include "game/world/clockwise_vector2_comparer.h"

namespace Velorin {

int ClockwiseVector2Comparer::Compare(Engine::Vector2 p, Engine::Vector2 q) {
    bool pRight = p.x >= 0, qRight = q.x >= 0;
    if (pRight != qRight) return pRight ? -1 : 1;
    if (p.y == q.y) return 0;
    // Right half: higher first; left half: lower first.
    return (pRight ? p.y > q.y : p.y < q.y) ? -1 : 1;
}

}  // namespace Velorin

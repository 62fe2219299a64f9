#include "game/world/clockwise_vector2_comparer.h"

namespace Velorin {
int ClockwiseVector2Comparer::Compare(Engine::Vector2, Engine::Vector2) { return 0; }
}  // namespace Velorin

#include "game/world/space.h"

namespace Velorin {
void Space::ToggleStars() {}
void Space::ToggleNebulas() {}
bool Space::SetLayer(int, Engine::Color, int) { return false; }
}  // namespace Velorin

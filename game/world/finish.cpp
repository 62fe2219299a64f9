#include "game/world/finish.h"

namespace Velorin {
void Finish::OnEnable() {}
void Finish::OnDisable() {}
}  // namespace Velorin

#include "game/world/flag.h"

namespace Velorin {
void Flag::Init(std::string_view, std::string_view) {}
void Flag::Adjust() {}
void Flag::OnEnable() {}
void Flag::Update() {}
}  // namespace Velorin

#pragma once
// The input module whose last pointer events can be read by pointer id: the engine's event system
// already exposes them (GetPointerEventData), so it serves as is.
#include "engine/ui/event_system.h"

namespace Framework {
using CustomInputModule = Engine::EventSystem;
}

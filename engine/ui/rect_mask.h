#pragma once
// Clips the graphics below to this object's rectangle (as seen on screen), and pointers with them.
#include "engine/component.h"

namespace Engine {
class RectMask : public Component {};
}  // namespace Engine

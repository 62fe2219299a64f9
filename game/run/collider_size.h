#pragma once
// The world size of a trigger collider's shape: width and height of the box around it as it is placed
// now (a circle's diameter both ways, a capsule's length along its direction).
#include "engine/math.h"

namespace Engine {
class Collider;
}

namespace Velorin {

Engine::Vector2 ColliderSize(const Engine::Collider& collider);

}  // namespace Velorin

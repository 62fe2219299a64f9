/*
 * Turns a world point into screen pixels, keeping only x and y.
 */
#include "engine/render/render_component.h"

#include "engine/render/camera.h"

namespace Engine {

Vector2 RenderContext::Project(Vector3 world) const { return camera.WorldToScreenPoint(world).xy(); }

}  // namespace Engine

#pragma once
// Screen pixels and UI rectangles: where a screen point falls in a rectangle's local space, through the
// camera of its canvas (none: an overlay canvas, whose world space is screen space).
#include <optional>

#include "engine/math.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Framework {

// The camera a rectangle's canvas is seen through; null for an overlay canvas or outside a canvas.
Engine::Camera* CanvasCameraOf(const Engine::RectTransform& rect);
// The point in the rectangle's local space; none when the camera does not see its plane.
std::optional<Engine::Vector2> ScreenPointToLocal(Engine::RectTransform& rect, Engine::Vector2 screen,
                                                  const Engine::Camera* camera);
bool RectangleContainsScreenPoint(Engine::RectTransform& rect, Engine::Vector2 screen, const Engine::Camera* camera);

}  // namespace Framework

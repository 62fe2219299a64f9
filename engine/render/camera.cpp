/*
 * Converts between world and screen points, tests boxes against the view and picks the main
 * camera. The two projections mirror each other: toward the screen the offset from the camera is
 * unrolled by its angle and then scaled, on the way back it is scaled and then rolled. Pixel sizes
 * are read at each call, so results follow a resized screen unless an own size is set.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/world.h"

namespace Engine {

int Camera::pixelWidth() const { return pixelSize_ ? pixelSize_->width : world().screen().width; }
int Camera::pixelHeight() const { return pixelSize_ ? pixelSize_->height : world().screen().height; }
float Camera::aspect() const { return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 1; }

float Camera::FocalLength() const {
    // A height of 960 at 90 degrees gives 480 / tan(45) = 480. The clamp holds the half angle
    // between 0.5 and 89.5 degrees, where the tangent is positive and finite.
    return pixelHeight() * 0.5f / std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 c = transform().position();
    float d = world.z - c.z;
    Vector2 rel = (world.xy() - c.xy()).Rotated(-transform().angle());
    // A point in the camera's own plane has no projection, so scale 0 puts it at the screen's
    // centre. Behind the camera the scale is negative and the point comes out mirrored, so callers
    // must check the returned z.
    float k = std::fabs(d) > 1e-6f ? FocalLength() / d : 0;
    return {pixelWidth() * 0.5f + rel.x * k, pixelHeight() * 0.5f + rel.y * k, d};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 c = transform().position();
    float k = screen.z / FocalLength();
    Vector2 rel{(screen.x - pixelWidth() * 0.5f) * k, (screen.y - pixelHeight() * 0.5f) * k};
    return {c.xy() + rel.Rotated(transform().angle()), c.z + screen.z};
}

std::optional<Vector3> Camera::ScreenPointToPlane(Vector2 screen, float planeZ) const {
    float d = planeZ - transform().position().z;
    if (d <= 0) return std::nullopt;
    return ScreenToWorldPoint({screen.x, screen.y, d});
}

bool Camera::IsVisible(const Bounds& b) const {
    Vector3 c = transform().position();
    float dNear = b.min().z - c.z, dFar = b.max().z - c.z;
    if (dFar < nearClipPlane || dNear > farClipPlane) return false;
    // The frustum widens with distance: its widest cross-section inside the box decides.
    float d = std::min(dFar, farClipPlane);
    float halfHeight = d * std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    float halfWidth = halfHeight * aspect();
    float angle = transform().angle();
    Vector2 rel = (b.center.xy() - c.xy()).Rotated(-angle);
    Vector2 ext = b.extents.xy();
    // A half turn maps the box onto itself, so near multiples of 180 its own extents still hold.
    if (float m = Mathf::Repeat(angle, 180.0f); m > 1e-3f && m < 180.0f - 1e-3f) {
        float r = ext.Magnitude();  // a rolled box: its circle
        ext = {r, r};
    }
    return std::fabs(rel.x) - ext.x < halfWidth && std::fabs(rel.y) - ext.y < halfHeight;
}

Camera* Camera::Main(World& world) {
    const std::vector<Component*>& cameras = world.Live(LiveKind::Camera);
    for (Component* c : cameras)
        if (c->gameObject().tag == "MainCamera") return static_cast<Camera*>(c);
    return cameras.empty() ? nullptr : static_cast<Camera*>(cameras.front());
}

}  // namespace Engine

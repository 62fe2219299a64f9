#pragma once
// A perspective camera looking at the plane z = 0 from negative z, along +z; its transform's angle rolls
// the view. A point at distance d in front of it projects with scale f / d, f = (height / 2) / tan(fov / 2).
#include <optional>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/render/bounds.h"
#include "engine/render/renderer.h"

namespace Engine {

class Camera : public Component {
public:
    Camera() { ListAsLive(LiveKind::Camera); }
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::FromBytes(8, 10, 24);
    float depth = 0;  // cameras draw in increasing depth; the first one clears

    // Pixels of the output; the screen unless set.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetPixelSize(ScreenSize size) { pixelSize_ = size; }
    float aspect() const;
    // Pixels per world unit at distance 1.
    float FocalLength() const;

    // Screen pixels (bottom-left origin); z is the distance in front of the camera (<= 0: behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point under a screen point at distance screen.z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Where the ray through a screen point meets the plane z = planeZ; none when that plane is not in front.
    std::optional<Vector3> ScreenPointToPlane(Vector2 screen, float planeZ = 0) const;
    // Whether any part of the box can be in view (conservative for boxes deep in z).
    bool IsVisible(const Bounds& bounds) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* Main(World& world);

private:
    std::optional<ScreenSize> pixelSize_;
};

}  // namespace Engine

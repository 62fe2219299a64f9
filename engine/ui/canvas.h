#pragma once
// The root of a UI tree. A screen overlay canvas covers the screen (its rectangle is the screen divided
// by the scaler's factor) and draws over the world; a world-space canvas sits in the world and is seen
// through a camera. Graphics below it draw in hierarchy order: later siblings on top.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/renderer.h"

namespace Engine {

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    Canvas() { ListAsLive(LiveKind::Canvas); }
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;         // higher canvases draw later and take pointers first
    Handle<Camera> worldCamera;   // world space: the camera it is seen through (else the main camera)

    float scaleFactor() const { return scaleFactor_; }
    // Sizes an overlay canvas to the screen through its scaler; lays out every rectangle below.
    void Refresh(ScreenSize screen);
    // The camera a world-space canvas is seen through; null for an overlay or without cameras.
    Camera* EventCamera() const;
    // Screen pixels of a point in world space (for an overlay, world space is screen space).
    Vector2 WorldToScreen(Vector3 world) const;

private:
    float scaleFactor_ = 1;
};

}  // namespace Engine

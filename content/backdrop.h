#pragma once
// The deep-space picture behind everything: it stays a fixed distance behind the camera and fills its
// view whatever the height, as a sky infinitely far away would; so its texture meets the screen pixel
// for pixel however the camera zooms.
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Camera;
class SpriteRenderer;
}  // namespace Engine

namespace Content {

class Backdrop : public Engine::Component {
public:
    Engine::Handle<Engine::Camera> camera;  // the main camera at the start when not set
    float distance = 150;                   // behind the camera, world units

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Content

#pragma once
// Keeps UI elements over this world object: LateUpdateManual projects the object's position with the
// world camera and places each element's pivot at that point inside its parent rectangle. The owner calls
// it once the camera has moved for the frame.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Framework {

class HUDFlagpole : public Engine::Component {
public:
    void AddHUD(Engine::RectTransform* hudRt);
    void LateUpdateManual();
    void SetWorldCamera(Engine::Camera* camera) { worldCamera_ = camera; }
    // The camera the elements' canvas is seen through; null: the canvas's own.
    void SetUICamera(Engine::Camera* camera) { uiCamera_ = camera; }

private:
    Engine::Vector2 LocalPoint(Engine::RectTransform& parent, Engine::Vector2 screen) const;

    std::vector<Engine::Handle<Engine::RectTransform>> huds_;
    Engine::Handle<Engine::Camera> worldCamera_;
    Engine::Handle<Engine::Camera> uiCamera_;
};

}  // namespace Framework

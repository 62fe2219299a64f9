#pragma once
// An arrow at the screen's edge that points from the rocket to an object the camera does not see
// (pooled; the in-game UI takes one when the run announces an object and gives it back when the object
// goes). It shows only while the object is off screen and its predicate, when given, holds.
//
// Lifecycle:
//   1. Init       the camera, the target, the rocket and the predicate; hidden; its routine restarts
//   2. routine    after 0.1 s, each frame: show or not, turned towards the target, faded on real time
//   3. OnReturn   forgets its target
#include <functional>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/effect.h"
#include "framework/poolable.h"

namespace Engine {
class Camera;
class CanvasGroup;
class GameObject;
class RenderComponent;
class Transform;
}  // namespace Engine

namespace Velorin {

class SonarArrow : public Framework::Poolable {
public:
    // --- template data (its own subtree) ---
    Engine::GameObject* arrowGo = nullptr;  // turned towards the target
    Engine::GameObject* msgGo = nullptr;    // an optional label kept upright
    Engine::CanvasGroup* cg = nullptr;
    float alphaTime = 0.3f;  // real seconds of a fade

    // The target is seen by the camera when its renderer (the first below it) is, else when its
    // position projects into the screen.
    void Init(Engine::Camera* camera, Engine::Transform* target, Engine::Transform* rocket,
              std::function<bool()> func = {});
    bool Showing() const { return show_; }
    // Whether the camera sees the target now.
    bool TargetVisible() const;

    void OnReturn() override;

protected:
    void OnEnable() override;

private:
    Engine::Routine Arrow_Routine();
    void Step(float dt);

    Engine::Handle<Engine::Camera> camera_;
    Engine::Handle<Engine::GameObject> target_, rocket_;
    Engine::Handle<Engine::RenderComponent> targetRenderer_;
    std::function<bool()> func_;
    bool show_ = false;
    Engine::RoutineHandle routine_;
};

// The UFO's arrow: its message plays when it is taken and goes when it has played.
class UfoArrow : public SonarArrow {
public:
    Framework::Effect* message = nullptr;  // its own subtree

    void OnGet() override;
};

}  // namespace Velorin

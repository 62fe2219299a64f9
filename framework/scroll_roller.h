#pragma once
// Scrolls a list view so that one of its items comes into view (Out) or to the middle (Center), on the
// scroll view of the same object and the list's layout, whose children are the items in order. A touch
// on the list stops a roll unless continueRollOnTap.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class Camera;
class ScrollRect;
}  // namespace Engine

namespace Framework {

class Fitable;

class ScrollRoller : public Engine::Component {
public:
    enum class RollType { Out = 0, Center = 1 };

    float smoothTime = 0.1f;
    Engine::Handle<Fitable> fitable;
    Engine::Handle<Engine::ScrollRect> scrollRect;  // null: the one on this object
    Engine::Handle<Engine::Camera> parentCamera;    // the canvas camera; null for an overlay canvas
    bool continueRollOnTap = false;
    float hVelocity = 0;  // carries over from one horizontal roll to the next

    // Horizontal scroll views roll along x, others along y. Unknown items change nothing.
    void RollFor(int index, RollType rollType, bool instantly);
    bool IsRolling() const { return roll_.IsRunning(); }

protected:
    void Awake() override;
    void Update() override;

private:
    // W and H: the scroll view's own width and height.
    void RollHorizontally(float width, int index, RollType rollType, bool instantly);
    void RollVertically(float height, int index, RollType rollType, bool instantly);
    // Content position along the axis: at once, or by a roll.
    void ScrollTo(float target, bool horizontal, bool instantly);
    Engine::Routine Roll_Routine(float target, bool horizontal);

    Engine::RoutineHandle roll_;
    bool cameraSearched_ = false;
};

}  // namespace Framework

#pragma once
// The capsule-shaped play area: whether the rocket (any collider on the "Rocket" layer) is inside it, and
// whether that answer may be trusted yet.
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class CapsuleCollider;
class Collider;
class GameObject;
}  // namespace Engine

namespace Velorin {

class Area : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> redFieldGo;         // draws the red out-of-area field
    Engine::CapsuleCollider* capsuleCollider2D = nullptr;  // on the same object, found at creation
    bool contains = false;

    bool Contains() const { return contains; }
    // False from a ForceContains until the next physics step has run.
    bool IsValid() const;
    // Makes contains untrusted until the next physics step (the rocket may just have been moved or
    // replaced).
    void ForceContains();
    void ShowZone(bool show);

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    int rocketContacts_ = 0;
    bool forced_ = false;
    long long forcedAtStep_ = 0;
};

}  // namespace Velorin

#pragma once
// Components and their lifecycle. For every component, in this order:
//   1. Awake        once: when it is added to an object active in the hierarchy, or the first time its
//                   object becomes so (also for a disabled component)
//   2. OnEnable     each time it becomes enabled while its object is active in the hierarchy
//   3. Start        once, at the first start step (world.h, step 3) that finds it enabled and active
//   4. from then on, each frame: FixedUpdate at every fixed step, Update, its frame routines resume,
//      LateUpdate (while enabled and active)
//   5. OnDisable    each time it stops being enabled and active, and before destruction if it is
//   6. OnDestroy    when destruction completes at the end of the frame, if it was ever awoken; then
//                   handles to it read null and it is deleted
// Hooks 1, 2 and 5 run inside the call that causes them (SetActive, SetParent, SetEnabled, AddComponent,
// CreateObject), parents before children, except while the world is locked: then they run when the last
// lock goes, for the net change (see world.h). An object whose destruction was asked is never activated
// again, so components it has never awoken get no hook at all.
// Frame routines stop when the object stops being active in the hierarchy, when the component is
// destroyed and on StopAllRoutines; disabling the component alone does not stop them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;

// Kinds of component the world lists in walk order while they are active and enabled (World::Live), so
// that systems which visit every one each frame need not search the whole tree for them.
enum class LiveKind : uint8_t { Camera, Renderer, Canvas, AudioSource, Count };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy has been asked for this component or its object.
    bool IsDestroying() const;

    // Starts a routine now (it runs to its first wait). Refused (a programmer error) while the object is
    // not active in the hierarchy or is being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    // Routines of this component that have not ended.
    int RunningRoutines() const;

    template <class T>
    T* GetComponent() const;

protected:
    // Called by the constructor of a kind's base class.
    void ListAsLive(LiveKind kind) { liveKinds_ |= static_cast<uint8_t>(1u << static_cast<unsigned>(kind)); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger contacts, delivered after the physics step to the components of both objects.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentAccess;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
    bool destroyNotified_ = false;  // OnDestroy delivered
    uint8_t liveKinds_ = 0;  // bit per LiveKind
    int updateSlot_ = -1;  // place in the world's update list while enabled and active
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

// Lets engine systems (physics, drawing) call the protected hooks.
class ComponentAccess {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
};

}  // namespace Engine

#include "engine/game_object.h"

template <class T>
T* Engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

#pragma once
// The world: every live object, and the frame that runs them. One frame:
//   input (systems) -> template loads complete -> Start of newly enabled components -> fixed steps
//   (FixedUpdate, physics) -> Update -> frame routines -> LateUpdate -> main-thread queue
//   -> destructions -> draw (systems).
// The object tree is locked while it is walked: objects created meanwhile join the next walk, objects
// destroyed meanwhile go at the end of the frame.
//
// Physics (engine/physics/physics.h) is a System that works in each fixed step, after FixedUpdate: it
// moves the colliders to their transforms, steps Box2D, then calls OnTriggerEnter / OnTriggerExit on the
// components of both objects of every contact that began or ended, in the order Box2D found them. While it
// steps and calls back it is locked: colliders disabled or destroyed by those hooks leave after them, and
// their exits are delivered in the same step. A collider disabled elsewhere leaves at once, with its
// exits; one of a destroyed object leaves when the destruction completes. No game time, no fixed step: no
// contacts while paused. Navigation (engine/navigation/navigation.h) works in BeginFrame.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/main_thread_queue.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace Engine {

// An engine service that takes part in the frame (input, physics, drawing).
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void EndFrame() {}  // after destructions: draw
};

class World {
public:
    // Without a clock the world keeps a stepped clock that Step() advances.
    explicit World(std::shared_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world created last (or whose frame runs).
    static World* Current();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
    // A new tree from the template, named as the template, under parent (top level if null).
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Destroys at the end of the frame, children included: OnDisable, then OnDestroy, then handles read null.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // One frame of unscaledDelta seconds (cut to time.maximumDeltaTime).
    void Frame(double unscaledDelta);
    // A frame whose length is the clock's progress since the previous one.
    void Tick();
    // With the stepped clock: advance it by dt and run a frame, count times.
    void Step(double dt, int count = 1);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clock& clock() { return *clock_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Resources& resources() { return resources_; }

    const std::vector<Transform*>& roots() const { return roots_; }
    // A top-level object by name, then a descendant path below it ("Root/Child/Leaf").
    GameObject* Find(std::string_view path) const;
    size_t ObjectCount() const { return objects_.size(); }
    // The first component of type T over the top-level trees in order, depth first.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots_)
            if (T* t = root->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    void AddSystem(System* system);
    void RemoveSystem(System* system);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void RefreshActivation(GameObject& root);
    void NotifyActive(GameObject& object);
    void NotifyInactive(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeAndEnable(Component& c);
    void StopRoutines(Component& c);
    void RunRoutines();
    void SweepRoutines();  // drops ended routines (their frames go now), unless routines are being run
    void CompleteDestructions();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    template <class F>
    void ForEachUpdatable(F&& f);

    std::shared_ptr<Clock> clock_;
    SteppedClock* stepped_ = nullptr;
    double lastTick_ = 0;
    double startTime_ = 0;
    Time time_;
    double fixedAccumulator_ = 0;
    MainThreadQueue mainThread_;
    Resources resources_;
    std::vector<System*> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> updatables_;  // enabled and active; null where removed mid-walk
    bool updatablesDirty_ = false;
    int walking_ = 0;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<std::shared_ptr<RoutineTask>> routines_;
    std::vector<std::shared_ptr<RoutineTask>> sweepScratch_;
    bool routinesWalking_ = false;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    bool tearingDown_ = false;
    // Subtree lists reused by RefreshActivation, one per nesting depth, so toggling is allocation-free.
    std::deque<std::vector<Handle<GameObject>>> subtreeScratch_;  // deque: growing keeps references
    size_t subtreeDepth_ = 0;
};

}  // namespace Engine

#pragma once
// The world: every live object of one running game, the frame that runs them, and the state that
// belongs to that game alone (application flags, screen, input, random draws, registered services), so
// that several games can run side by side in one process.
//
// One frame (Frame), in this order:
//   1. BeginFrame of every system (input, the UI's pointer events)
//   2. template loads asked for in the previous frame complete
//   3. Start of the components enabled since the previous frame's step 3
//   4. fixed steps while the accumulated scaled time holds one (at most 16 a frame): FixedUpdate of the
//      components, then FixedStep of every system (physics)
//   5. Update   6. frame routines resume   7. LateUpdate
//   8. work posted to the main-thread queue runs
//   9. destructions asked for until now complete (OnDisable, OnDestroy, then handles read null),
//      including those asked for by these hooks
//  10. EndFrame of every system (sound, drawing)
//
// Changing the tree and the systems while they are walked (by the world's frame or by a system):
//   call made by a handler         | unlocked (the frame's own walks)       | while the world is locked
//   -------------------------------+----------------------------------------+-----------------------------
//   CreateObject, Instantiate,     | hooks (Awake, OnEnable, OnDisable) run | flags and tree change at
//   AddComponent, SetActive,       | inside the call; a component enabled   | once; the hooks are held
//   SetParent, Component::         | meanwhile joins the next walk (Start   | and run when the last lock
//   SetEnabled                     | at the next step 3), one disabled      | goes, for the net change,
//                                  | meanwhile is skipped for the rest      | parents first, then in the
//                                  |                                        | order asked
//   Destroy                        | at step 9 of the frame in progress (of the next frame outside one)
//   AddSystem, RemoveSystem        | a system added joins from the next walk; one removed is not called again
// A system that calls back into components (physics contacts) holds a World::Lock meanwhile, so nothing
// it walks is enabled, disabled or re-parented under it. isActiveAndEnabled() tells the hooks delivered:
// under a lock it keeps its old value until the held hooks have run.
// Destruction is final: an object whose destruction was asked (for it or an ancestor) is never activated
// again and cannot leave the dying tree; SetActive(true) and SetParent to a living parent are refused as
// programmer errors. Objects moved or created under a dying object die with it.
//
// Physics (engine/physics/physics.h) is a System that works in each fixed step, after FixedUpdate: it
// moves the colliders to their transforms, steps Box2D, then calls OnTriggerEnter / OnTriggerExit on the
// components of both objects of every contact that began or ended, in the order Box2D found them. While it
// steps and calls back it is locked: colliders disabled or destroyed by those hooks leave after them, and
// their exits are delivered in the same step. A collider disabled elsewhere leaves at once, with its
// exits; one of a destroyed object leaves when the destruction completes. No game time, no fixed step: no
// contacts while paused. Navigation (engine/navigation/navigation.h) works in BeginFrame.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/main_thread_queue.h"
#include "engine/random.h"
#include "engine/render/screen.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace Engine {

class World;

// An engine service that takes part in the frame (input, physics, drawing). It leaves its world when
// destroyed.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System();
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void EndFrame() {}  // after destructions: draw

private:
    friend class World;
    World* world_ = nullptr;
};

class World {
public:
    // Without a clock the world keeps a stepped clock that Step() advances.
    explicit World(std::shared_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Holds back lifecycle hooks while alive (see the table above); scopes nest. A system takes one while
    // it calls back into components. The held hooks run in the destructor of the last lock, so whatever
    // they cause (a disabled body reporting its exits) comes after the walk: a system that must answer
    // it looks again once its lock is gone. Not across frames: Frame() refuses to start while locked.
    class Lock {
    public:
        explicit Lock(World& world);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        World& world_;
    };
    bool IsLocked() const { return locks_ > 0; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
    // A new tree from the template, named as the template, under parent (top level if null).
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Destroys at step 9, children included: OnDisable, then OnDestroy, then handles read null.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys every object now (OnDisable, then OnDestroy), outside a frame: whoever owns services the
    // objects use tears the scene down before those services go. The destructor does the same.
    void DestroyAll();

    // One frame of unscaledDelta seconds (cut to time.maximumDeltaTime). Not from inside a frame.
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
    Application& application() { return application_; }
    Screen& screen() { return screen_; }
    Input& input() { return input_; }
    Random& random() { return random_; }

    // Services of this game that live in higher layers (the UI's event system, localization, the
    // director, the cloud): at most one of each type, registered by their owner and not owned by the world.
    template <class T>
    T* Service() const {
        for (auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service);
        return nullptr;
    }
    // Registers a service (null removes it).
    template <class T>
    void SetService(T* service) {
        SetService(std::type_index(typeid(T)), service);
    }
    // Removes the service only if it is still this one (an owner going away).
    template <class T>
    void ClearService(T* service) {
        if (Service<T>() == service) SetService<T>(nullptr);
    }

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

    // The active and enabled components of a kind, in the order a depth-first walk of the top-level trees
    // meets them (an object's own in component order, then its children's in sibling order). Hooks change
    // it: copy it before calling out.
    const std::vector<Component*>& Live(LiveKind kind) const { return live_[static_cast<size_t>(kind)]; }

    // A system takes part in one world at a time.
    void AddSystem(System* system);
    void RemoveSystem(System* system);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void SetService(std::type_index type, void* service);
    void Unlock();
    void RunHeldHooks();
    void RefreshActivation(GameObject& root);
    void MarkDestroying(GameObject& root);
    void NotifyActive(GameObject& object);
    void NotifyInactive(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeAndEnable(Component& c);
    void AddLive(Component& c);
    void RemoveLive(Component& c);
    // After a move in the tree: the subtree's live components take their new places.
    void ReorderLive(GameObject& root);
    bool WalksBefore(const Component& a, const Component& b);
    void RunRoutines();
    void SweepRoutines();  // drops ended routines (their frames go now), unless routines are being run
    void CompleteDestructions();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    template <class F>
    void ForEachUpdatable(F&& f);
    template <class F>
    void ForEachSystem(F&& f);

    std::shared_ptr<Clock> clock_;
    SteppedClock* stepped_ = nullptr;
    double lastTick_ = 0;
    double startTime_ = 0;
    Time time_;
    double fixedAccumulator_ = 0;
    MainThreadQueue mainThread_;
    Resources resources_;
    Application application_;
    Screen screen_;
    Input input_{application_};
    Random random_{0x5EED};
    std::vector<std::pair<std::type_index, void*>> services_;

    std::vector<System*> systems_;  // null where removed mid-walk
    int systemsWalking_ = 0;
    bool systemsDirty_ = false;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> updatables_;  // enabled and active; null where removed mid-walk
    bool updatablesDirty_ = false;
    int walking_ = 0;
    std::array<std::vector<Component*>, static_cast<size_t>(LiveKind::Count)> live_;
    std::vector<Component*> liveMoved_;                  // scratch of ReorderLive
    std::vector<const Transform*> pathA_, pathB_;       // scratch of WalksBefore
    std::vector<Handle<Component>> pendingStart_;
    std::vector<std::shared_ptr<RoutineTask>> routines_;
    std::vector<std::shared_ptr<RoutineTask>> sweepScratch_;
    bool routinesWalking_ = false;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    bool tearingDown_ = false;
    int locks_ = 0;
    std::vector<Handle<GameObject>> held_;  // objects whose hooks wait for the last lock to go
    // Subtree lists reused by RefreshActivation, one per nesting depth, so toggling is allocation-free.
    std::deque<std::vector<Handle<GameObject>>> subtreeScratch_;  // deque: growing keeps references
    size_t subtreeDepth_ = 0;
};

}  // namespace Engine

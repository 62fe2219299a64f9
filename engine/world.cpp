/*
 * Owns the game objects and drives their lifecycle, routines, systems and frames. Activation
 * changes pass through RefreshActivation, which compares what an object was last told with its
 * present state and runs the hooks for the difference; while a Lock is held, the request waits in
 * held_. Destroy only marks and queues, and CompleteDestructions deletes near the end of the
 * frame. Hooks can add, disable or destroy things in the middle of a walk, so the walks that run
 * them use indices or handles, and the system and update lists are compacted only after their
 * outermost walk.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/assert.h"

namespace Engine {
namespace {

// Lists a parent before its children. Handles are stored because hooks run over the list can
// destroy objects further along.
void CollectSubtree(GameObject& root, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

System::~System() {
    if (world_) world_->RemoveSystem(this);
}

World::World(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
    // Without a clock the world makes its own, and stepped_ points to it so that Step can advance
    // it; a clock passed in is only read.
    if (!clock_) {
        auto stepped = std::make_shared<SteppedClock>();
        stepped_ = stepped.get();
        clock_ = stepped;
    }
    startTime_ = lastTick_ = clock_->Now();
}

World::~World() {
    VELORIN_ASSERT(!IsLocked() && !inFrame_, "[World] Destroyed while locked or inside its frame");
    // From here on Destroy does nothing, as everything goes anyway. Systems are cut loose last:
    // they may outlive the world, and their destructors would otherwise call RemoveSystem on it.
    tearingDown_ = true;
    DestroyAll();
    routines_.clear();
    for (System* s : systems_)
        if (s) s->world_ = nullptr;
}

World::Lock::Lock(World& world) : world_(world) { ++world_.locks_; }

World::Lock::~Lock() { world_.Unlock(); }

void World::Unlock() {
    VELORIN_ASSERT(locks_ > 0, "[World] Unlocked more often than locked");
    if (--locks_ == 0) RunHeldHooks();
}

void World::RunHeldHooks() {
    // Parents first: a refresh of the shallowest object covers everything below it.
    while (!held_.empty() && !IsLocked()) {
        std::vector<std::pair<int, Handle<GameObject>>> order;
        // The list is taken out first, since hooks can lock again and hold more objects; the outer
        // loop picks those up. Clearing refreshHeld_ lets the same object be held anew.
        auto held = std::move(held_);
        held_.clear();
        for (auto& h : held)
            if (GameObject* go = h.Get()) {
                go->refreshHeld_ = false;
                order.emplace_back(Depth(go->transform()), h);
            }
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [depth, h] : order)
            if (GameObject* go = h.Get()) RefreshActivation(*go);
    }
}

GameObject* World::CreateObject(std::string name, Transform* parent, bool active) {
    if (parent && &parent->gameObject().world() != this) {
        VELORIN_MISUSE("[World] Cannot create \"" + name + "\" under an object of another world");
        parent = nullptr;
    }
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    go->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go->activeSelf_ = active;
    go->transform_.parent_ = parent;
    go->transform_.Siblings().push_back(&go->transform_);
    go->activeNotified_ = go->activeInHierarchy();  // nothing to notify yet: it has no components
    if (parent && parent->gameObject().destroying_) go->destroying_ = true;
    return go;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    // Made inactive, so build adds and sets up components on an object that isn't live yet;
    // SetActive follows once it is complete.
    GameObject* go = CreateObject(t.name, parent, false);
    if (t.build) t.build(*go);
    // Built under a dying parent, it dies with it and is never activated.
    if (go->destroying_) go->activeSelf_ = t.active;
    else go->SetActive(t.active);
    return go;
}

void World::MarkDestroying(GameObject& root) {
    // The mark covers the whole subtree at once, so a later Destroy of a descendant returns early
    // and nothing below gets activated while it waits.
    std::vector<Handle<GameObject>> subtree;
    CollectSubtree(root, subtree);
    for (auto& h : subtree) h->destroying_ = true;
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroying_ || tearingDown_) return;
    if (&object->world() != this) {
        VELORIN_MISUSE("[World] Cannot destroy \"" + object->name() + "\" of another world");
        return;
    }
    MarkDestroying(*object);
    destroyQueue_.emplace_back(object);
}

void World::DestroyAll() {
    if (inFrame_ || IsLocked()) {
        VELORIN_MISUSE("[World] DestroyAll inside a frame or while locked");
        return;
    }
    // Hooks may make new objects, even new top-level ones: they go too.
    while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_ || tearingDown_) return;
    if (&component->world() != this) {
        VELORIN_MISUSE("[World] Cannot destroy a component of another world");
        return;
    }
    component->destroying_ = true;
    componentDestroyQueue_.emplace_back(component);
}

// A type has one entry: a second service replaces the first, and null removes it. The world keeps
// a bare pointer and never deletes the service.
void World::SetService(std::type_index type, void* service) {
    auto it = std::find_if(services_.begin(), services_.end(), [&](auto& e) { return e.first == type; });
    if (it != services_.end()) {
        if (service) it->second = service;
        else services_.erase(it);
    } else if (service) {
        services_.emplace_back(type, service);
    }
}

// --- systems ---

void World::AddSystem(System* system) {
    VELORIN_ASSERT(system, "[World] AddSystem of null");
    if (!system) return;
    if (system->world_) {
        VELORIN_MISUSE(system->world_ == this ? "[World] The system was added already"
                                              : "[World] The system takes part in another world");
        return;
    }
    system->world_ = this;
    systems_.push_back(system);
}

void World::RemoveSystem(System* system) {
    auto it = std::find(systems_.begin(), systems_.end(), system);
    // Null is refused by itself: during a walk emptied slots are null too, and find could match
    // one.
    if (!system || it == systems_.end()) {
        VELORIN_MISUSE("[World] RemoveSystem of a system that was not added");
        return;
    }
    system->world_ = nullptr;
    // A walk in progress skips the slot; it is compacted when the walk ends.
    if (systemsWalking_ > 0) {
        *it = nullptr;
        systemsDirty_ = true;
    } else {
        systems_.erase(it);
    }
}

template <class F>
void World::ForEachSystem(F&& f) {
    // Walks can nest, so the counter lets only the outermost one compact; erasing earlier would
    // shift slots under the outer index. A system added meanwhile lies past count and waits for
    // the next walk.
    ++systemsWalking_;
    for (size_t i = 0, count = systems_.size(); i < count; ++i)
        if (System* s = systems_[i]) f(*s);
    if (--systemsWalking_ == 0 && systemsDirty_) {
        std::erase(systems_, nullptr);
        systemsDirty_ = false;
    }
}

GameObject* World::Find(std::string_view path) const {
    // "UI/Panel/Title" looks for a root named UI and hands "Panel/Title" to its Transform. Roots
    // may share a name, so a failed search goes on with the next one.
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return &r->gameObject();
        Transform* t = r->Find(path.substr(slash + 1));
        if (t) return &t->gameObject();
    }
    return nullptr;
}

// --- activation ---

void World::RefreshActivation(GameObject& root) {
    // Under a lock the object is held once, however often it is asked for. Its state is read only
    // when the hooks run, so switching it off and on again cancels out.
    if (IsLocked()) {
        if (!root.refreshHeld_) {
            root.refreshHeld_ = true;
            held_.emplace_back(&root);
        }
        return;
    }
    if (subtreeScratch_.size() <= subtreeDepth_) subtreeScratch_.resize(subtreeDepth_ + 1);
    // Hooks may toggle other objects: the nested call takes the next list.
    std::vector<Handle<GameObject>>& subtree = subtreeScratch_[subtreeDepth_++];
    subtree.clear();
    CollectSubtree(root, subtree);
    for (size_t i = 0; i < subtree.size(); ++i) {
        GameObject* go = subtree[i].Get();
        if (!go) continue;
        bool now = go->activeInHierarchy();
        if (now && !go->activeNotified_) {
            if (!go->destroying_) NotifyActive(*go);
        } else if (!now && go->activeNotified_) {
            NotifyInactive(*go);
        } else if (now) {
            // Components enabled, disabled or added while hooks were held catch up.
            Handle<GameObject> keep(go);
            for (size_t k = 0; keep && go->activeNotified_ && k < go->components_.size(); ++k) {
                Component& c = *go->components_[k];
                if (c.enableNotified_ && !c.enabled_) DisableComponent(c);
                else if (!c.awoken_ || (c.enabled_ && !c.enableNotified_)) AwakeAndEnable(c);
            }
        }
    }
    --subtreeDepth_;
}

void World::NotifyActive(GameObject& go) {
    // Set before the hooks: AwakeAndEnable needs it to enable, and a hook that deactivates the
    // object clears it and so ends the loop.
    go.activeNotified_ = true;
    Handle<GameObject> keep(&go);
    // Index walk: hooks may add components (they get their hooks in Attach) or change activation.
    for (size_t i = 0; keep && go.activeNotified_ && i < go.components_.size(); ++i)
        AwakeAndEnable(*go.components_[i]);
}

void World::NotifyInactive(GameObject& go) {
    go.activeNotified_ = false;
    Handle<GameObject> keep(&go);
    for (size_t i = 0; keep && !go.activeNotified_ && i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.enableNotified_) DisableComponent(c);
    }
    if (!keep || go.activeNotified_) return;
    for (size_t i = 0; i < go.components_.size(); ++i) go.components_[i]->StopAllRoutines();
}

void World::AwakeAndEnable(Component& c) {
    if (c.destroying_) return;
    Handle<Component> keep(&c);
    if (!c.awoken_) {
        // Set before the call, so a refresh from inside Awake can't run it twice. Awake runs for a
        // disabled component too; enabled_ matters only below, where it is read after Awake may
        // have changed it.
        c.awoken_ = true;
        c.Awake();
        if (!keep) return;
    }
    GameObject& go = *c.gameObject_;
    if (c.enabled_ && !c.enableNotified_ && go.activeNotified_ && go.activeInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    // OnEnable comes last, because it may disable or destroy the component, which needs the slot
    // and lists already in place. A component enabled twice before its Start is queued twice, but
    // Frame starts it once.
    c.enableNotified_ = true;
    c.updateSlot_ = static_cast<int>(updatables_.size());
    updatables_.push_back(&c);
    if (c.liveKinds_) AddLive(c);
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enableNotified_ = false;
    if (c.liveKinds_) RemoveLive(c);
    if (c.updateSlot_ >= 0) {
        // The slot is emptied, not erased, so indices held by a walk and by other components stay
        // right.
        updatables_[c.updateSlot_] = nullptr;
        c.updateSlot_ = -1;
        updatablesDirty_ = true;
    }
    c.OnDisable();
}

// --- live components ---

bool World::WalksBefore(const Component& a, const Component& b) {
    // The order is that of a walk through the hierarchy, parents first, and within one object that
    // of its components.
    const GameObject* ga = a.gameObject_;
    const GameObject* gb = b.gameObject_;
    if (ga == gb) {
        for (auto& c : ga->components_) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    pathA_.clear();
    pathB_.clear();
    for (const Transform* t = &ga->transform_; t; t = t->parent_) pathA_.push_back(t);
    for (const Transform* t = &gb->transform_; t; t = t->parent_) pathB_.push_back(t);
    // Paths run from the object up to its root, so the shared part is stripped from the back. For
    // R/A/X and R/B that removes R and leaves A and B, whose order among R's children decides.
    size_t i = pathA_.size(), j = pathB_.size();
    while (i > 0 && j > 0 && pathA_[i - 1] == pathB_[j - 1]) --i, --j;
    if (i == 0) return true;  // a's object is an ancestor of b's: visited first
    if (j == 0) return false;
    const Transform* x = pathA_[i - 1];
    const Transform* y = pathB_[j - 1];
    for (const Transform* s : x->parent_ ? x->parent_->children_ : roots_) {
        if (s == x) return true;
        if (s == y) return false;
    }
    return false;
}

void World::AddLive(Component& c) {
    for (size_t k = 0; k < live_.size(); ++k) {
        // Bit k puts the component in list k: liveKinds_ 5 means lists 0 and 2.
        if (!(c.liveKinds_ & (1u << k))) continue;
        auto& list = live_[k];
        // Most arrive after everything listed (new objects go last among their siblings).
        if (list.empty() || WalksBefore(*list.back(), c)) {
            list.push_back(&c);
            continue;
        }
        auto at = std::upper_bound(list.begin(), list.end(), &c,
                                   [this](Component* x, Component* y) { return WalksBefore(*x, *y); });
        list.insert(at, &c);
    }
}

void World::RemoveLive(Component& c) {
    for (size_t k = 0; k < live_.size(); ++k)
        if (c.liveKinds_ & (1u << k)) {
            auto& list = live_[k];
            auto it = std::find(list.begin(), list.end(), &c);
            if (it != list.end()) list.erase(it);
        }
}

void World::ReorderLive(GameObject& root) {
    if (std::all_of(live_.begin(), live_.end(), [](auto& list) { return list.empty(); })) return;
    liveMoved_.clear();
    auto collect = [this](auto& self, GameObject& go) -> void {
        for (auto& c : go.components_)
            if (c->liveKinds_ && c->enableNotified_) liveMoved_.push_back(c.get());
        for (Transform* child : go.transform_.children_) self(self, child->gameObject());
    };
    collect(collect, root);
    // All are taken out before the first goes back: AddLive searches by bisection, which needs the
    // remaining list to be in order.
    for (Component* c : liveMoved_) RemoveLive(*c);
    for (Component* c : liveMoved_) AddLive(*c);
}

template <class F>
void World::ForEachUpdatable(F&& f) {
    ++walking_;
    // Components enabled during the walk lie past count and wait for the next one; those not yet
    // started are skipped.
    size_t count = updatables_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_) f(*c);
    }
    --walking_;
    if (walking_ == 0 && updatablesDirty_) {
        // Closes the gaps in order and renumbers: a, empty, b becomes a, b, with b now in slot 1.
        size_t out = 0;
        for (Component* c : updatables_) {
            if (!c) continue;
            c->updateSlot_ = static_cast<int>(out);
            updatables_[out++] = c;
        }
        updatables_.resize(out);
        updatablesDirty_ = false;
    }
}

// --- routines ---

void World::RunRoutines() {
    // The flag makes SweepRoutines return at once, so tasks that end here don't shift the list
    // under the index. The sweep follows when the walk is over.
    routinesWalking_ = true;
    double dt = time_.deltaTime, udt = time_.unscaledDeltaTime;
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = routines_[i].get();
        if (task->done || task->stopped || task->running) continue;
        if (task->Ready(dt, udt)) task->Resume();
    }
    routinesWalking_ = false;
    SweepRoutines();
}

void World::SweepRoutines() {
    if (routinesWalking_) return;
    // The list is kept between sweeps so that ending routines costs no allocation; a sweep started
    // while frames are being destroyed finds it taken and uses a fresh one.
    std::vector<std::shared_ptr<RoutineTask>> ended;
    ended.swap(sweepScratch_);
    std::erase_if(routines_, [&](const std::shared_ptr<RoutineTask>& t) {
        // A task that ended while it still runs stays until a later sweep, as its frame is in use.
        if ((t->done || t->stopped) && !t->running) {
            ended.push_back(t);
            return true;
        }
        return false;
    });
    for (auto& t : ended)
        if (t->done && t->owner) std::erase(t->owner->routines_, t);
    // The frames of ended routines are destroyed here.
    ended.clear();
    if (sweepScratch_.capacity() < ended.capacity()) sweepScratch_.swap(ended);
}

// --- destruction ---

void World::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject_;
    Handle<Component> keep(&c);
    if (c.enableNotified_) DisableComponent(c);
    if (!keep) return;
    c.StopAllRoutines();
    c.destroyNotified_ = true;
    if (c.awoken_) c.OnDestroy();
    if (!keep) return;
    // Searched for only now, as hooks may have added or removed components and shifted the index.
    // Erasing deletes c.
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
}

void World::DestroyNow(GameObject& object) {
    Handle<GameObject> keep(&object);
    std::vector<Handle<GameObject>> subtree;
    // Hooks may attach more objects below the dying one (a pool taking its instances back): they go too,
    // so the tree is collected again until a pass finds nobody new.
    for (;;) {
        subtree.clear();
        CollectSubtree(object, subtree);
        if (std::none_of(subtree.begin(), subtree.end(), [](auto& h) { return !h->destroyHooksRun_; })) break;
        for (auto& h : subtree) h->destroying_ = true;
        // Deactivation comes before the OnDestroy calls, so enabled components get their OnDisable
        // first, with the tree still whole.
        if (object.activeSelf_) {
            object.activeSelf_ = false;
            RefreshActivation(object);
        }
        for (auto& h : subtree)
            if (h && h->activeNotified_) NotifyInactive(*h);
        for (auto& h : subtree) {
            if (!h || h->destroyHooksRun_) continue;
            // Set before the hooks, so the next pass skips this object and the outer loop can end.
            h->destroyHooksRun_ = true;
            for (size_t i = 0; h && i < h->components_.size(); ++i) {
                Component& c = *h->components_[i];
                c.destroying_ = true;
                if (c.destroyNotified_) continue;
                c.destroyNotified_ = true;
                c.StopAllRoutines();
                if (c.awoken_) c.OnDestroy();
            }
        }
        if (!keep) return;
    }
    object.transform_.Detach();
    object.transform_.parent_ = nullptr;
    object.transform_.Invalidate();
    // Children last to first, so every object still has its parent while its components are deleted.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go) continue;
        size_t index = go->storageIndex_;
        // The last object fills the gap, so nothing else shifts: deleting slot 1 of 4 moves slot 3
        // there and renumbers it. The dying object is held in owned until the storage is
        // consistent again, since its destructor runs those of its components.
        std::unique_ptr<GameObject> owned = std::move(objects_[index]);
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->storageIndex_ = index;
        }
        objects_.pop_back();
        // The children come later in the list and are deleted already, so these pointers would
        // dangle.
        go->transform_.children_.clear();
        owned.reset();
    }
}

void World::CompleteDestructions() {
    VELORIN_ASSERT(!IsLocked(), "[World] Destructions completed while locked");
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Hooks can queue more while this runs, so each queue is taken out before its walk and the
        // loop repeats until both are empty.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects)
            if (GameObject* go = h.Get()) DestroyNow(*go);
    }
}

// --- the frame ---

void World::Tick() {
    double now = clock_->Now();
    double dt = now - lastTick_;
    lastTick_ = now;
    Frame(dt);
}

void World::Step(double dt, int count) {
    for (int i = 0; i < count; ++i) {
        if (stepped_) stepped_->Advance(dt);
        // Keeps a later Tick from counting the stepped time again.
        lastTick_ = clock_->Now();
        Frame(dt);
    }
}

void World::Frame(double unscaledDelta) {
    if (inFrame_ || IsLocked()) {
        VELORIN_MISUSE("[World] A frame cannot start inside a frame or while the world is locked");
        return;
    }
    inFrame_ = true;
    // A clock that went back gives 0, and a long pause is cut: with a maximum of 0.25, 2 seconds
    // count as 0.25. The unscaled time is cut as well.
    double dt = std::clamp(unscaledDelta, 0.0, static_cast<double>(time_.maximumDeltaTime));
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = clock_->Now() - startTime_;

    ForEachSystem([](System& s) { s.BeginFrame(); });

    resources_.Update();

    // Components enabled by a Start hook land in the fresh list: they start next frame and get no
    // updates before then. One disabled before its turn is dropped, and EnableComponent queues it
    // again.
    auto starting = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& h : starting) {
        Component* c = h.Get();
        if (c && c->enableNotified_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }

    if (time_.fixedDeltaTime > 0) {
        // The remainder carries over: a frame of 0.05 with steps of 0.02 runs two and leaves 0.01.
        // During the steps deltaTime holds the fixed step, so the frame's own value is put back
        // afterwards. At time scale 0 nothing accumulates.
        fixedAccumulator_ += time_.deltaTime;
        float frameDelta = time_.deltaTime;
        int steps = 0;
        while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
            float fixedDt = time_.fixedDeltaTime;
            time_.inFixedStep = true;
            time_.deltaTime = fixedDt;
            ForEachUpdatable([](Component& c) { c.FixedUpdate(); });
            ForEachSystem([fixedDt](System& s) { s.FixedStep(fixedDt); });
            time_.inFixedStep = false;
            time_.fixedTime += fixedDt;
            fixedAccumulator_ -= fixedDt;
            if (++steps >= 16) {  // a long frame catches up at most this far
                fixedAccumulator_ = 0;
                break;
            }
        }
        time_.deltaTime = frameDelta;
    }

    ForEachUpdatable([](Component& c) { c.Update(); });
    // Routines see the results of Update, and LateUpdate sees both. Destruction follows the
    // main-thread work, so what that queues for deletion goes in the same frame, before EndFrame.
    RunRoutines();
    ForEachUpdatable([](Component& c) { c.LateUpdate(); });
    mainThread_.Drain();
    CompleteDestructions();
    ForEachSystem([](System& s) { s.EndFrame(); });
    ++time_.frameCount;
    inFrame_ = false;
}

}  // namespace Engine

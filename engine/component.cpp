/*
 * Switches components on and off and owns their routines. Each routine task is shared between the
 * component's list and the world's; a stop marks the task, drops it from the component's list and
 * asks the world to sweep. SetEnabled leaves the lifecycle hooks to the world.
 */
#include "engine/component.h"

#include <algorithm>

#include "engine/assert.h"
#include "engine/world.h"

namespace Engine {

Component::~Component() {
    if (enableNotified_ && liveKinds_ && gameObject_) gameObject_->world().RemoveLive(*this);
    // Routines the world has not swept yet must not reach back to their owner.
    for (auto& t : routines_) {
        t->stopped = true;
        t->owner = nullptr;
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const { return enableNotified_; }

bool Component::IsDestroying() const { return destroying_ || (gameObject_ && gameObject_->IsDestroying()); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_ || destroying_) return;
    World& w = gameObject_->world();
    if (w.IsLocked()) {
        w.RefreshActivation(*gameObject_);  // held until the lock goes
        return;
    }
    if (enabled) {
        if (gameObject_->activeNotified_) w.AwakeAndEnable(*this);
    } else if (enableNotified_) {
        // enableNotified_ is tested so that OnDisable follows only a delivered OnEnable.
        w.DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying()) {
        VELORIN_MISUSE("[Routine] Cannot start a routine on the inactive object \"" +
                       (gameObject_ ? gameObject_->name() : std::string()) + "\"");
        return {};
    }
    auto task = std::allocate_shared<RoutineTask>(RecycledMemory::Allocator<RoutineTask>());
    task->owner = this;
    task->root = std::move(routine);
    task->root.handle().promise().task = task.get();
    task->top = task->root.handle();
    routines_.push_back(task);
    World& w = gameObject_->world();
    w.routines_.push_back(task);
    // The body runs inside Resume and may call StopAllRoutines, so the task must be in both lists
    // first. The local shared_ptr keeps it alive meanwhile.
    task->Resume();
    return RoutineHandle(task);
}

void Component::StopRoutine(RoutineHandle& handle) {
    auto task = handle.Lock();
    // The caller's handle is emptied even when the task belongs to another component, which leaves
    // that task running.
    handle.Reset();
    if (!task || task->owner != this) return;
    task->stopped = true;
    std::erase(routines_, task);
    // Dropped so that this reference does not keep the task alive through the sweep.
    task.reset();
    world().SweepRoutines();
}

void Component::StopAllRoutines() {
    if (routines_.empty()) return;
    for (auto& t : routines_) t->stopped = true;
    routines_.clear();
    if (gameObject_) world().SweepRoutines();
}

int Component::RunningRoutines() const {
    int n = 0;
    // The list may still hold finished tasks, so its size is not the answer.
    for (auto& t : routines_) n += (!t->done && !t->stopped) ? 1 : 0;
    return n;
}

}  // namespace Engine

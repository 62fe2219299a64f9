/*
 * Handles a game object's active state, the adding of components and their teardown. The object
 * updates its own flags and lists first and then calls the world, which delivers the hooks.
 */
#include "engine/game_object.h"

#include "engine/assert.h"
#include "engine/world.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (active && destroying_) {
        VELORIN_MISUSE("[GameObject] Cannot activate \"" + name_ + "\": it is being destroyed");
        return;
    }
    // Set before the refresh, so activeInHierarchy already gives the new answer while the world
    // works.
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // The object's own activation has not been delivered yet, so the new component waits for it.
    if (!activeNotified_) return;
    if (world_->IsLocked()) world_->RefreshActivation(*this);
    else world_->AwakeAndEnable(*c);
}

}  // namespace Engine

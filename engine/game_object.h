#pragma once
// A named object in the world: a transform, an own active flag and components it owns.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/transform.h"

namespace Engine {

class Component;
class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag;
    int layer = 0;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs the hooks of every object below whose active-in-hierarchy changes, parents first (held while
    // the world is locked). Activating an object that is being destroyed is refused.
    void SetActive(bool active);
    // Destroy has been asked for this object or an ancestor; it completes at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Adds a component; its Awake and OnEnable run at once if the object is active in the hierarchy (when
    // the world's lock goes, if it is locked).
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first, children in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            for (auto& c : go.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    template <class F>
    void VisitSubtree(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy()) return;
        f(*this);
        for (Transform* child : transform_.children()) child->gameObject().VisitSubtree(includeInactive, f);
    }

    World* world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeNotified_ = false;  // hooks have been delivered for the active state
    bool destroying_ = false;
    bool destroyHooksRun_ = false;  // OnDisable and OnDestroy delivered to its components
    bool refreshHeld_ = false;      // waits in the world's held list
    size_t storageIndex_ = 0;
};

}  // namespace Engine

#include "engine/component.h"

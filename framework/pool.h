#pragma once
// Families of identical instances lent out by name. Free instances are inactive, busy ones active; taking
// and giving back only toggles the flag, renames, re-attaches and restores the sibling place. Each family
// keeps the places of its free instances in an ordered set, so a get finds the first free one in family
// order without walking the family, and a return that finds the instance in place leaves it there: both
// cost the same in a family of ten or of ten thousand.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/resources.h"
#include "framework/index_set.h"
#include "framework/poolable.h"

namespace Framework {

class Pool : public Engine::Component {
public:
    struct ParentConfig {
        std::string name;
        std::string path;  // relative to the pool's node; each "../" climbs one parent
    };
    struct ObjectConfig {
        std::string name;
        const Engine::Template* prefab = nullptr;
        int32_t count = 0;
        bool growth = false;
        std::string parent = "Self";  // "Self", "None" or a ParentConfig name in double quotes
        bool group = false;           // instances live under "<name>(s)" below the parent
    };
    struct Instance {
        std::string name;
        Engine::Handle<Engine::GameObject> go;
        int32_t siblingIndex = 0;
        std::vector<Poolable*> poolables;
        size_t order = 0;  // place in the family's list
        bool IsFree() const { return go && !go->activeSelf(); }
        bool IsBusy() const { return go && go->activeSelf(); }
    };
    struct Family {
        Engine::Handle<Engine::GameObject> parent;  // where free instances wait (null: top level)
        std::vector<Instance*> list;                // registration order
        // Places in list of the instances the pool last saw free. An instance activated or deactivated
        // by someone else is checked when it comes up, and the set is rebuilt from the flags when empty.
        IndexSet free;
    };

    // Each carries the first Poolable of the instance, or null.
    Engine::Event<Poolable*> Registered, Produced, Got, Returning, Returned;

    std::vector<ParentConfig> parentsConfigs;
    std::vector<ObjectConfig> objectsConfigs;
    bool dontReturnOnDestroy = false;
    std::map<std::string, Family, std::less<>> familyByName;

    // A free instance of the family, activated; null (with an error line) when there is none.
    Engine::GameObject* Get(std::string_view name, bool returnPrevious = false, Engine::Transform* tempParent = nullptr);
    template <class T>
    T* Get(std::string_view name, bool returnPrevious = false, Engine::Transform* tempParent = nullptr) {
        Engine::GameObject* go = Get(name, returnPrevious, tempParent);
        if (!go) return nullptr;
        T* t = go->GetComponent<T>();
        if (!t) NoComponent(typeid(T), name);
        return t;
    }
    void Return(Engine::GameObject* go);
    void Return(Poolable* poolable);
    void Return(Engine::Component* component);
    void Return(std::string_view name);
    void ReturnAll(std::string_view name);
    void ReturnAll();
    bool IsGot(std::string_view name) const;
    bool IsGotAny() const;
    int32_t GetProducedCount(std::string_view name) const;
    void ProduceAndRegister(std::string_view name, int32_t count);
    Instance* Register(Engine::GameObject* go);
    bool Unregister(Engine::GameObject* go);
    bool UnregisterAll(std::string_view name);

    // The instance record of a registered object, or null.
    const Instance* FindInstance(const Engine::GameObject* go) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const ObjectConfig* FindConfig(std::string_view name) const;
    Engine::GameObject* ParentNode(const ObjectConfig& config);
    void Produce(const ObjectConfig& config);
    void NoFamily(std::string_view name) const;
    void NoComponent(const std::type_info& type, std::string_view family) const;
    std::string Tag() const;
    Instance* FindRecord(const Engine::GameObject* go) const;
    Instance* TakeFree(Family& family);

    // An object's handle (slot and generation): unlike its address, never taken by another object.
    using InstanceKey = uint64_t;
    static InstanceKey KeyOf(const Engine::GameObject& go);

    std::map<std::string, Engine::Transform*, std::less<>> parentByName_;
    std::unordered_map<InstanceKey, std::unique_ptr<Instance>> instanceByGo_;
};

}  // namespace Framework

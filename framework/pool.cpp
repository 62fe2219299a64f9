#include "framework/pool.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/transform_find.h"

namespace Framework {
namespace {

using Engine::Quoted;

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of('"'), b = s.find_last_not_of('"');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

Poolable* FirstPoolable(const Pool::Instance& i) { return i.poolables.empty() ? nullptr : i.poolables.front(); }

}  // namespace

std::string Pool::Tag() const { return "[Pool " + Quoted(gameObject().name()) + "] "; }

void Pool::NoFamily(std::string_view name) const { Engine::Log::Error(Tag() + "No such family: " + Quoted(name)); }

void Pool::NoComponent(const std::type_info& type, std::string_view family) const {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    std::string shortName = full.substr(full.rfind("::") == std::string::npos ? 0 : full.rfind("::") + 2);
    Engine::Log::Error(Tag() + "No such component " + Quoted(shortName) + " on gameobject " + Quoted(family));
}

// --- creation and destruction ---

void Pool::Awake() {
    std::vector<std::string> allowed{"Self"};
    for (auto& p : parentsConfigs) allowed.push_back("\"" + p.name + "\"");
    allowed.push_back("None");
    for (auto& config : objectsConfigs)
        if (std::find(allowed.begin(), allowed.end(), config.parent) == allowed.end()) config.parent = "Self";

    for (auto& p : parentsConfigs) {
        Engine::Transform* node = TransformFind(transform(), p.path);
        if (!node) Engine::Log::Error(Tag() + "No parent at path: " + Quoted(p.path));
        else parentByName_[p.name] = node;
    }

    for (auto& config : objectsConfigs) {
        Engine::Log::Info(Tag() + "Register childs: " + Quoted(config.name));
        Engine::GameObject* parent = ParentNode(config);
        std::vector<Engine::GameObject*> children;
        if (parent) {
            for (Engine::Transform* child : parent->transform().children())
                if (child->gameObject().name() == config.name) children.push_back(&child->gameObject());
        } else {
            for (Engine::Transform* r : world().roots())
                if (r->gameObject().name() == config.name) children.push_back(&r->gameObject());
        }
        for (Engine::GameObject* child : children) Register(child);
        if (familyByName.find(config.name) == familyByName.end())
            familyByName[config.name] = Family{Engine::Handle<Engine::GameObject>(parent), {}};
        for (int32_t n = GetProducedCount(config.name); n < config.count; ++n) Produce(config);
    }
}

void Pool::OnDestroy() {
    if (!dontReturnOnDestroy) ReturnAll();
}

const Pool::ObjectConfig* Pool::FindConfig(std::string_view name) const {
    for (auto& c : objectsConfigs)
        if (c.name == name) return &c;
    return nullptr;
}

Engine::GameObject* Pool::ParentNode(const ObjectConfig& config) {
    Engine::GameObject* node = nullptr;
    if (config.parent == "Self") {
        node = &gameObject();
    } else if (config.parent != "None") {
        std::string name = Trimmed(config.parent);
        auto it = parentByName_.find(name);
        if (it == parentByName_.end()) Engine::Log::Error(Tag() + "No such parent: " + Quoted(name));
        else node = &it->second->gameObject();
    }
    if (!config.group || !node) return node;
    std::string groupName = config.name + "(s)";
    if (Engine::Transform* group = node->transform().Find(groupName); group && group->parent() == &node->transform())
        return &group->gameObject();
    return world().CreateObject(groupName, &node->transform());
}

// --- registration ---

const Pool::Instance* Pool::FindInstance(const Engine::GameObject* go) const {
    auto it = instanceByGo_.find(go);
    return it != instanceByGo_.end() && it->second->go.Get() == go ? it->second.get() : nullptr;
}

Pool::Instance* Pool::Register(Engine::GameObject* go) {
    if (!go) return nullptr;
    if (FindInstance(go)) {
        Engine::Log::Error(Tag() + "The gameObject is already registered: " + Quoted(go->name()));
        return nullptr;
    }
    auto instance = std::make_unique<Instance>();
    instance->name = go->name();
    instance->go = go;
    instance->siblingIndex = go->transform().GetSiblingIndex();
    instance->poolables = go->GetComponents<Poolable>();
    Instance* raw = instance.get();
    // A destroyed instance may have left its record under the same address.
    if (auto stale = instanceByGo_.find(go); stale != instanceByGo_.end()) {
        if (auto f = familyByName.find(stale->second->name); f != familyByName.end())
            std::erase(f->second.list, stale->second.get());
    }
    instanceByGo_[go] = std::move(instance);
    auto family = familyByName.find(raw->name);
    if (family == familyByName.end()) {
        Engine::Transform* parent = go->transform().parent();
        family = familyByName.emplace(raw->name, Family{parent ? &parent->gameObject() : nullptr, {}}).first;
    }
    family->second.list.push_back(raw);
    for (Poolable* p : raw->poolables) p->OnRegister(this);
    Registered.Invoke(FirstPoolable(*raw));
    return raw;
}

void Pool::Produce(const ObjectConfig& config) {
    if (!config.prefab) {
        Engine::Log::Error(Tag() + "No prefab specified: " + Quoted(config.name));
        return;
    }
    Engine::GameObject* parent = ParentNode(config);
    Engine::GameObject* go = world().Instantiate(*config.prefab, parent ? &parent->transform() : nullptr);
    go->SetName(config.name);
    if (go->activeSelf()) go->SetActive(false);
    Instance* instance = Register(go);
    if (!instance) return;
    for (Poolable* p : instance->poolables) p->OnProduce(this);
    Produced.Invoke(FirstPoolable(*instance));
}

void Pool::ProduceAndRegister(std::string_view name, int32_t count) {
    const ObjectConfig* config = FindConfig(name);
    if (!config) {
        NoFamily(name);
        return;
    }
    for (int32_t i = 0; i < count; ++i) Produce(*config);
}

bool Pool::Unregister(Engine::GameObject* go) {
    auto it = go ? instanceByGo_.find(go) : instanceByGo_.end();
    if (it == instanceByGo_.end() || it->second->go.Get() != go) {
        Engine::Log::Error(Tag() + "No such instance: " + Quoted(go ? go->name() : ""));
        return false;
    }
    Instance* instance = it->second.get();
    auto family = familyByName.find(instance->name);
    if (family == familyByName.end()) {
        NoFamily(instance->name);
        return false;
    }
    go->SetName(instance->name);
    if (instance->IsBusy()) Return(go);
    std::erase(family->second.list, instance);
    if (family->second.list.empty()) familyByName.erase(family);
    instanceByGo_.erase(it);
    return true;
}

bool Pool::UnregisterAll(std::string_view name) {
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return false;
    }
    std::vector<Engine::Handle<Engine::GameObject>> objects;
    for (Instance* i : family->second.list) objects.push_back(i->go);
    bool all = true;
    for (auto& h : objects) all = (h && Unregister(h.Get())) && all;
    return all;
}

// --- lending ---

Engine::GameObject* Pool::Get(std::string_view name, bool returnPrevious, Engine::Transform* tempParent) {
    if (returnPrevious) ReturnAll(name);
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return nullptr;
    }
    Instance* taken = nullptr;
    for (Instance* i : family->second.list)
        if (i->IsFree()) {
            taken = i;
            break;
        }
    if (!taken) {
        const ObjectConfig* config = FindConfig(name);
        if (config && config->growth) {
            size_t before = family->second.list.size();
            Produce(*config);
            family = familyByName.find(name);
            if (family != familyByName.end() && family->second.list.size() > before) taken = family->second.list.back();
        }
        if (!taken) {
            Engine::Log::Error(Tag() + "Not enough instances: " + Quoted(name));
            return nullptr;
        }
    }
    Engine::GameObject* go = taken->go.Get();
    if (tempParent) go->transform().SetParent(tempParent, false);
    if (!go->activeSelf()) go->SetActive(true);
    for (Poolable* p : taken->poolables) p->OnGet();
    Got.Invoke(FirstPoolable(*taken));
    return go;
}

void Pool::Return(Engine::GameObject* go) {
    if (!go) return;
    auto it = instanceByGo_.find(go);
    if (it == instanceByGo_.end() || it->second->go.Get() != go) {
        Engine::Log::Error(Tag() + "No such instance: " + Quoted(go->name()));
        return;
    }
    Instance* instance = it->second.get();
    auto family = familyByName.find(instance->name);
    if (family == familyByName.end()) {
        NoFamily(instance->name);
        return;
    }
    bool ownerDestroying = go->name() == "d";
    for (Poolable* p : instance->poolables) p->OnReturning();
    Returning.Invoke(FirstPoolable(*instance));
    go->SetName(instance->name);
    if (!ownerDestroying) {
        Engine::GameObject* parent = family->second.parent.Get();
        Engine::Transform* target = parent ? &parent->transform() : nullptr;
        if (go->transform().parent() != target) go->transform().SetParent(target, false);
        go->transform().SetSiblingIndex(instance->siblingIndex);
        if (go->activeSelf()) go->SetActive(false);
    }
    for (Poolable* p : instance->poolables) p->OnReturn();
    Returned.Invoke(FirstPoolable(*instance));
}

void Pool::Return(Poolable* poolable) {
    if (poolable) Return(&poolable->gameObject());
}

void Pool::Return(Engine::Component* component) {
    if (component) Return(&component->gameObject());
}

void Pool::Return(std::string_view name) {
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return;
    }
    for (Instance* i : family->second.list)
        if (i->IsBusy()) {
            Return(i->go.Get());
            return;
        }
}

void Pool::ReturnAll(std::string_view name) {
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return;
    }
    // Index walk: a return hook may register more instances.
    auto& list = family->second.list;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->IsBusy()) Return(list[i]->go.Get());
}

void Pool::ReturnAll() {
    std::vector<std::string> names;
    for (auto& [name, family] : familyByName) names.push_back(name);
    for (auto& name : names) ReturnAll(name);
}

// --- queries ---

bool Pool::IsGot(std::string_view name) const {
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return false;
    }
    for (Instance* i : family->second.list)
        if (i->IsBusy()) return true;
    return false;
}

bool Pool::IsGotAny() const {
    for (auto& [name, family] : familyByName)
        for (Instance* i : family.list)
            if (i->IsBusy()) return true;
    return false;
}

int32_t Pool::GetProducedCount(std::string_view name) const {
    auto family = familyByName.find(name);
    return family == familyByName.end() ? 0 : static_cast<int32_t>(family->second.list.size());
}

}  // namespace Framework

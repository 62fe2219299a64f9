/*
 * Lends out game objects grouped by name into families and takes them back for reuse. Awake adopts
 * objects already in place and produces the rest; Get takes a free instance or grows the family,
 * and Return puts it back under its home parent and marks it free. instanceByGo_ owns the records,
 * while each family lists raw pointers to them and keeps a set of free places. An instance's order
 * is its index in that list, and registering and unregistering must keep list, order and free set
 * in agreement. Hooks and events run in the midst of these steps and may call back into the pool.
 */
#include "framework/pool.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/transform_find.h"

namespace Framework {
namespace {

using Engine::Quoted;

// Strips quotes from both ends only; a text of nothing but quotes, or an empty one, gives an empty
// string.
std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of('"'), b = s.find_last_not_of('"');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Events carry this pointer, so their listeners get null for an instance without a Poolable.
Poolable* FirstPoolable(const Pool::Instance& i) { return i.poolables.empty() ? nullptr : i.poolables.front(); }

const std::vector<Engine::Transform*>& SiblingsOf(const Engine::Transform& t) {
    return t.parent() ? t.parent()->children() : t.gameObject().world().roots();
}

// A node just attached is the last of its siblings: its place is known without a search.
int SiblingIndex(const Engine::Transform& t) {
    const auto& siblings = SiblingsOf(t);
    return siblings.back() == &t ? static_cast<int>(siblings.size()) - 1 : t.GetSiblingIndex();
}

// Moves the node to index (clamped, as SetSiblingIndex does) unless it is there already, which is the
// usual case and needs no search.
void RestoreSiblingIndex(Engine::Transform& t, int index) {
    const auto& siblings = SiblingsOf(t);
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
    if (siblings[at] != &t) t.SetSiblingIndex(index);
}

}  // namespace

std::string Pool::Tag() const { return "[Pool " + Quoted(gameObject().name()) + "] "; }

void Pool::NoFamily(std::string_view name) const { Engine::Log::Error(Tag() + "No such family: " + Quoted(name)); }

void Pool::NoComponent(const std::type_info& type, std::string_view family) const {
    int status = 0;
    // The demangled name is allocated with malloc and belongs to the caller, hence the free below,
    // which accepts null as well. On failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Keeps what follows the last "::", so Framework::Items is logged as Items.
    std::string shortName = full.substr(full.rfind("::") == std::string::npos ? 0 : full.rfind("::") + 2);
    Engine::Log::Error(Tag() + "No such component " + Quoted(shortName) + " on gameobject " + Quoted(family));
}

// --- creation and destruction ---

void Pool::Awake() {
    // Named parents are stored in quotes, which keeps a parent named None apart from the keyword
    // None. A config with a parent outside this list falls back to Self.
    std::vector<std::string> allowed{"Self"};
    for (auto& p : parentsConfigs) allowed.push_back("\"" + p.name + "\"");
    allowed.push_back("None");
    for (auto& config : objectsConfigs)
        if (std::find(allowed.begin(), allowed.end(), config.parent) == allowed.end()) config.parent = "Self";

    // Must be done before the configs are walked, as ParentNode looks names up here. A path that
    // leads nowhere leaves its name out, and families that use it end up at the root of the world.
    for (auto& p : parentsConfigs) {
        Engine::Transform* node = TransformFind(transform(), p.path);
        if (!node) Engine::Log::Error(Tag() + "No parent at path: " + Quoted(p.path));
        else parentByName_[p.name] = node;
    }

    for (auto& config : objectsConfigs) {
        Engine::Log::Info(Tag() + "Register childs: " + Quoted(config.name));
        Engine::GameObject* parent = ParentNode(config);
        // Gathered first and registered afterwards, because registering runs hooks that could
        // change the child list being walked.
        std::vector<Engine::GameObject*> children;
        if (parent) {
            for (Engine::Transform* child : parent->transform().children())
                if (child->gameObject().name() == config.name) children.push_back(&child->gameObject());
        } else {
            for (Engine::Transform* r : world().roots())
                if (r->gameObject().name() == config.name) children.push_back(&r->gameObject());
        }
        for (Engine::GameObject* child : children) Register(child);
        // Get looks for the family before it considers growth, so a family with no instances yet
        // must exist too.
        if (familyByName.find(config.name) == familyByName.end())
            familyByName[config.name] = Family{Engine::Handle<Engine::GameObject>(parent), {}, {}};
        // Adopted objects count towards the total: with a count of 5 and two found in place, three
        // are produced. The local n ends the loop even when Produce fails.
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

// Finds the node a family lives under, null meaning the root of the world. Grouping adds a node
// between, made on first use and found again later: Coin goes under Coin(s). Without a parent node
// the group flag has no effect.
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
    // The parent test accepts a direct child only, should Find return a node from deeper down.
    if (Engine::Transform* group = node->transform().Find(groupName); group && group->parent() == &node->transform())
        return &group->gameObject();
    return world().CreateObject(groupName, &node->transform());
}

// --- registration ---

Pool::InstanceKey Pool::KeyOf(const Engine::GameObject& go) {
    // Index in the upper half, generation in the lower: index 3 and generation 2 give 0x300000002.
    // An object that reuses an index under a new generation thus gets another key.
    return static_cast<InstanceKey>(go.HandleIndex()) << 32 | go.HandleGeneration();
}

Pool::Instance* Pool::FindRecord(const Engine::GameObject* go) const {
    if (!go) return nullptr;
    auto it = instanceByGo_.find(KeyOf(*go));
    // The stored handle must still lead to this very object, not just share its key.
    return it != instanceByGo_.end() && it->second->go.Get() == go ? it->second.get() : nullptr;
}

const Pool::Instance* Pool::FindInstance(const Engine::GameObject* go) const {
    return FindRecord(go);
}

// Returns null for a null or already registered object. The object's current name becomes its
// family and its current sibling index the place Return restores.
Pool::Instance* Pool::Register(Engine::GameObject* go) {
    if (!go) return nullptr;
    if (FindInstance(go)) {
        Engine::Log::Error(Tag() + "The gameObject is already registered: " + Quoted(go->name()));
        return nullptr;
    }
    auto instance = std::make_unique<Instance>();
    instance->name = go->name();
    instance->go = go;
    instance->siblingIndex = SiblingIndex(go->transform());
    instance->poolables = go->GetComponents<Poolable>();
    Instance* raw = instance.get();
    instanceByGo_[KeyOf(*go)] = std::move(instance);
    auto family = familyByName.find(raw->name);
    if (family == familyByName.end()) {
        Engine::Transform* parent = go->transform().parent();
        // A name without a family gets one here, and this first object's parent becomes the home
        // of the whole family.
        family =
            familyByName.emplace(raw->name, Family{parent ? &parent->gameObject() : nullptr, {}, {}}).first;
    }
    // Taken before the push, so it equals the index the instance is about to get.
    raw->order = family->second.list.size();
    family->second.list.push_back(raw);
    if (raw->IsFree()) family->second.free.Insert(raw->order);
    // Runs after the bookkeeping, so a hook that asks the pool already finds the instance.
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
    // Name and inactive state must be set before Register, which reads the family from the name
    // and puts the instance among the free ones only if it is free at that moment.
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
    Instance* instance = FindRecord(go);
    if (!instance) {
        Engine::Log::Error(Tag() + "No such instance: " + Quoted(go ? go->name() : ""));
        return false;
    }
    // A copy, because the record may be gone after Return while the name is still needed.
    std::string name = instance->name;
    if (familyByName.find(name) == familyByName.end()) {
        NoFamily(name);
        return false;
    }
    go->SetName(name);
    if (instance->IsBusy()) {
        Return(go);
        // A return hook may have forgotten it already.
        if (!(instance = FindRecord(go))) return true;
    }
    // Looked up only now, as the hooks run by Return may have changed the families.
    auto family = familyByName.find(name);
    assert(family != familyByName.end() && "a registered instance has its family");
    auto& list = family->second.list;
    size_t at = instance->order;
    assert(at < list.size() && list[at] == instance && "an instance knows its place in the family");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    // Closes the gap in both places: removing place 1 of four moves orders 2 and 3 to 1 and 2, and
    // free places {0, 3} become {0, 2}.
    for (size_t i = at; i < list.size(); ++i) list[i]->order = i;
    family->second.free.EraseAndShiftDown(at);
    // Once the last instance leaves, Get reports no such family, even with growth on, until
    // something registers under the name again.
    if (list.empty()) familyByName.erase(family);
    // Destroys the record, so it comes after the last use of the instance pointer.
    instanceByGo_.erase(KeyOf(*go));
    return true;
}

bool Pool::UnregisterAll(std::string_view name) {
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return false;
    }
    // Copied because Unregister shortens the list and finally erases the family.
    std::vector<Engine::Handle<Engine::GameObject>> objects;
    for (Instance* i : family->second.list) objects.push_back(i->go);
    bool all = true;
    // Unregister stands left of "&& all", so the remaining objects are still tried after one has
    // failed. A handle that no longer leads to an object counts as a failure.
    for (auto& h : objects) all = (h && Unregister(h.Get())) && all;
    return all;
}

// --- lending ---

Engine::GameObject* Pool::Get(std::string_view name, bool returnPrevious, Engine::Transform* tempParent) {
    // Done first, so that the instances just returned can be handed out again by this call.
    if (returnPrevious) ReturnAll(name);
    auto family = familyByName.find(name);
    if (family == familyByName.end()) {
        NoFamily(name);
        return nullptr;
    }
    Instance* taken = TakeFree(family->second);
    if (!taken) {
        const ObjectConfig* config = FindConfig(name);
        if (config && config->growth) {
            // Produce reports nothing back, so a longer list is the sign of success. The family is
            // looked up again because hooks may have changed the map.
            size_t before = family->second.list.size();
            Produce(*config);
            family = familyByName.find(name);
            if (family != familyByName.end() && family->second.list.size() > before) {
                taken = family->second.list.back();
                // Register has marked the new instance free; it is lent out at once and must leave
                // the set.
                family->second.free.Erase(taken->order);
            }
        }
        if (!taken) {
            Engine::Log::Error(Tag() + "Not enough instances: " + Quoted(name));
            return nullptr;
        }
    }
    Engine::GameObject* go = taken->go.Get();
    if (tempParent) go->transform().SetParent(tempParent, false);
    if (!go->activeSelf()) go->SetActive(true);
    // Hooks and event come last, so they see the object active and under its temporary parent.
    for (Poolable* p : taken->poolables) p->OnGet();
    Got.Invoke(FirstPoolable(*taken));
    return go;
}

// Takes the lowest free place and drops those whose instance turns out to be busy: with {0, 2} and
// place 0 busy, place 2 is returned. When the set runs dry it is rebuilt once from the instances;
// if that yields nothing either, the result is null.
Pool::Instance* Pool::TakeFree(Family& family) {
    bool rebuilt = false;
    for (;;) {
        size_t at = family.free.Lowest();
        if (at == IndexSet::npos) {
            if (rebuilt) return nullptr;
            // Someone else may have deactivated a busy instance: the flags have the last word.
            for (Instance* i : family.list)
                if (i->IsFree()) family.free.Insert(i->order);
            rebuilt = true;
            continue;
        }
        family.free.Erase(at);
        assert(at < family.list.size() && "free places lie inside the family");
        if (family.list[at]->IsFree()) return family.list[at];
    }
}

void Pool::Return(Engine::GameObject* go) {
    if (!go) return;
    Instance* instance = FindRecord(go);
    if (!instance) {
        Engine::Log::Error(Tag() + "No such instance: " + Quoted(go->name()));
        return;
    }
    auto family = familyByName.find(instance->name);
    if (family == familyByName.end()) {
        NoFamily(instance->name);
        return;
    }
    // Read before the registered name is restored below. An object with this name keeps its
    // parent, place and active state, but its hooks and events still run.
    bool ownerDestroying = go->name() == "d";
    // These run while the object is still where the borrower left it; OnReturn and Returned follow
    // when it is back home.
    for (Poolable* p : instance->poolables) p->OnReturning();
    Returning.Invoke(FirstPoolable(*instance));
    go->SetName(instance->name);
    if (!ownerDestroying) {
        Engine::GameObject* parent = family->second.parent.Get();
        Engine::Transform* target = parent ? &parent->transform() : nullptr;
        if (go->transform().parent() != target) go->transform().SetParent(target, false);
        RestoreSiblingIndex(go->transform(), instance->siblingIndex);
        if (go->activeSelf()) go->SetActive(false);
    }
    // Marked free before the last hooks, so one of them can already borrow it again.
    if (instance->IsFree()) family->second.free.Insert(instance->order);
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
    // Returns just the first busy instance in family order; with none busy nothing happens and
    // nothing is logged.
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
    // Names are copied because return hooks may add or remove families, which would upset a walk
    // over the map itself.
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
    // Counts free and lent instances alike, adopted ones included. An unknown name gives 0 without
    // an error, which Awake relies on.
    return family == familyByName.end() ? 0 : static_cast<int32_t>(family->second.list.size());
}

}  // namespace Framework

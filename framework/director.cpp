/*
 * Swaps groups of prefab instances in and out with coroutines and tells their loadable components
 * about each step. One transition runs at a time: it covers the screen, unloads, loads and then
 * sets the stage, awaiting each routine before the next begins. The scenes list is the state they
 * share: loading fills it, lookups and data answers read it, unloading erases from it. Components
 * run foreign code that may destroy the director, so the notifying loops test a handle to it
 * between calls. Apart from all this, Update writes the world's time scale from the pause count
 * and the slow-motion setting.
 */
#include "framework/director.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/curtain.h"
#include "framework/transform_find.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_app.h"

namespace Framework {
namespace {

using Engine::Quoted;

// Empty parts are skipped, so no leading or doubled slash comes from them: "Prefabs", "", "Core"
// and "Hud" give Prefabs/Core/Hud.
std::string JoinPath(std::initializer_list<const std::string*> parts) {
    std::string out;
    for (const std::string* p : parts) {
        if (p->empty()) continue;
        if (!out.empty()) out += '/';
        out += *p;
    }
    return out;
}


}  // namespace

// --- Stage ---

Director::Stage::Stage(std::initializer_list<std::pair<std::string, bool>> entries) {
    for (auto& [name, active] : entries) Set(name, active);
}

void Director::Stage::Set(const std::string& name, bool active) {
    for (auto& e : entries_)
        if (e.first == name) {
            e.second = active;
            return;
        }
    entries_.emplace_back(name, active);
}

// Active wins over inactive: {A: False, B: True} combined with {A: True, C: False} becomes {A:
// True, B: True, C: False}.
void Director::Stage::Combine(const Stage* other) {
    if (!other) return;
    for (auto& [name, active] : other->entries_) {
        bool found = false;
        for (auto& e : entries_)
            if (e.first == name) {
                e.second = e.second || active;
                found = true;
                break;
            }
        if (!found) entries_.emplace_back(name, active);
    }
}

bool Director::Stage::Contains(const std::string& name) const { return Find(name).has_value(); }

std::optional<bool> Director::Stage::Find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.first == name) return e.second;
    return std::nullopt;
}

std::string Director::Stage::ToString() const {
    std::vector<std::string> parts;
    for (auto& [name, active] : entries_) parts.push_back(name + ": " + Engine::ToText(active));
    return Engine::Join(parts, ", ");
}

// Names are unique within a scene: a second object under the same name takes over the entry in
// place, and lookups then reach only the later one.
void Director::Scene::SetObject(const std::string& name, Engine::GameObject* go) {
    for (auto& e : objectsByNames)
        if (e.first == name) {
            e.second = go;
            return;
        }
    objectsByNames.emplace_back(name, go);
}

const char* Director::ToString(CommonLoadableEvent e) {
    switch (e) {
        case CommonLoadableEvent::PrefabsInstantiated: return "PrefabsInstantiated";
        case CommonLoadableEvent::InjectDependencies: return "InjectDependencies";
        case CommonLoadableEvent::DataLoaded: return "DataLoaded";
        case CommonLoadableEvent::StageSet: return "StageSet";
    }
    return "?";
}

// --- creation ---

Director* Director::Of(const Engine::World& world) { return world.Service<Director>(); }

void Director::Awake() {
    parentByName = RegisterParents();
    if (Of(world()))
        Engine::Log::Error("[Director] \xD0\x90ttempt to create another singleton instance. Instance already exists");
    // The newest director takes over the service even when the error above was logged.
    world().SetService(this);

    build = world().FindObjectOfType<Build>(true);
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    if (cloud && build) {
        if (const Build::Configuration* conf = build->GetCurrentConfiguration())
            cloud->options.databaseUrl = conf->editorDatabaseUrl;
    }
    auth = cloud ? cloud->auth : nullptr;
    dbRoot = Platform::DatabaseReference(cloud ? cloud->database : nullptr, "");
    if (dbRoot) dbRoot.KeepSynced(false);
    curtain = world().FindObjectOfType<Curtain>(true);
}

// Lowering the shared flag silences database answers still on their way: their callback tests it
// before it touches the director.
void Director::OnDestroy() {
    *alive_ = false;
    world().ClearService(this);
}

// Resolves the configured paths once, at Awake. A path that leads nowhere is logged and left out,
// and of two configs with the same name the later one wins. Handles are stored, so SetParent can
// tell when a parent has since been destroyed.
std::map<std::string, Engine::Handle<Engine::GameObject>> Director::RegisterParents() {
    std::map<std::string, Engine::Handle<Engine::GameObject>> result;
    for (auto& config : parentsConfigs) {
        Engine::Transform* node = TransformFind(config.path);
        if (!node) {
            Engine::Log::Error("[Director] No parent at path: " + Quoted(config.path));
            continue;
        }
        if (result.count(config.name))
            Engine::Log::Error("[Director] Duplicate parent name: " + Quoted(config.name));
        result[config.name] = &node->gameObject();
    }
    return result;
}

Engine::Transform* Director::TransformFind(const std::string& p) const {
    return Framework::TransformFind(const_cast<Director*>(this)->transform(), p);
}

// --- lookups ---

Director::Scene* Director::FindScene(const std::string& name) const {
    for (auto& [n, scene] : scenes)
        if (n == name) return scene.get();
    return nullptr;
}

// Searches scenes in load order and passes over dead handles, so a destroyed object does not hide
// a live one of the same name in a later scene.
Engine::GameObject* Director::Get(const std::string& name) const {
    for (auto& [sceneName, scene] : scenes)
        for (auto& [objectName, handle] : scene->objectsByNames)
            if (objectName == name && handle) return handle.Get();
    return nullptr;
}

// The pointer leads into the scene's own map: unloading that scene ends its life, and a repeated
// request changes the value behind it.
const Platform::DataSnapshot* Director::GetData(const std::string& name) const {
    for (auto& [sceneName, scene] : scenes)
        if (auto it = scene->dataSnapshotByRequestName.find(name); it != scene->dataSnapshotByRequestName.end())
            return &it->second;
    return nullptr;
}

const std::string* Director::GetKey(const std::string& name) const {
    for (auto& [sceneName, scene] : scenes)
        if (auto it = scene->keyByRequestName.find(name); it != scene->keyByRequestName.end()) return &it->second;
    return nullptr;
}

// --- pause and time scale ---

void Director::Play() {
    // Clamped at zero so that surplus calls are not saved up: Stop, Play, Play, Stop leaves one
    // request and the game paused.
    pauseRequests -= 1;
    if (pauseRequests < 0) pauseRequests = 0;
}

void Director::ToggleSlowMo(bool on, float coef) {
    slowMoreTimeScale = coef;
    slowMore = on;
    timeScaleVelocity = 0;
}

void Director::Update() {
    Engine::Time& time = world().time();
    // The pause writes zero only to the world's time and leaves the member timeScale alone, so
    // after the last Play the speed resumes from its earlier value instead of easing up from zero.
    if (pauseRequests != 0) {
        time.timeScale = 0;
        return;
    }
    float target = slowMore ? slowMoreTimeScale : 1.0f;
    // Eases towards the target rather than jumping, for example from 1 to 0.2 after
    // ToggleSlowMo(true, 0.2); the velocity must persist between frames for this.
    timeScale = Engine::Mathf::SmoothDamp(timeScale, target, timeScaleVelocity, 0.3f, time.deltaTime);
    time.timeScale = timeScale;
}

// --- loadables ---

void Director::NoteProgress(const std::string& message) const { Engine::Log::Info("[Director] " + message); }

// The list is complete before anyone is called, so a callback that changes scenes does not disturb
// these loops. It follows the stage's order, then the order of objects in each scene; names
// without a loaded scene are skipped.
std::vector<Director::Visit> Director::Loadables(const Stage& stage) const {
    std::vector<Visit> visits;
    for (auto& [name, active] : stage.entries()) {
        Scene* scene = FindScene(name);
        if (!scene) continue;
        for (auto& [objectName, handle] : scene->objectsByNames) {
            Engine::GameObject* go = handle.Get();
            if (!go) continue;
            for (Notified* n : go->GetComponentsInChildren<Notified>(true)) visits.push_back({scene, active, go, n});
        }
    }
    return visits;
}

// The first two events reach every visited scene, the last two only active ones: with {System:
// True, Core: False}, Core's components hear PrefabsInstantiated and InjectDependencies but not
// DataLoaded or StageSet.
void Director::NotifyCommonLoadableEvent(const Stage& stage, CommonLoadableEvent e) {
    Engine::Handle<Director> self(this);
    for (const Visit& v : Loadables(stage)) {
        Engine::Handle<Notified> loadable(v.loadable);
        if (!loadable) continue;
        switch (e) {
            case CommonLoadableEvent::PrefabsInstantiated: v.loadable->OnStagePrefabsInstantiated(); break;
            case CommonLoadableEvent::InjectDependencies: v.loadable->InjectDependencies(); break;
            case CommonLoadableEvent::DataLoaded:
                if (v.active) v.loadable->OnStageDataLoaded();
                break;
            case CommonLoadableEvent::StageSet:
                if (v.active) v.loadable->OnStageSet();
                break;
        }
        // A callback may have destroyed the director; leaving here avoids touching its members,
        // and the event below is then not raised.
        if (!self) return;
    }
    CommonLoadableEventNoted.Invoke(stage, e);
    Engine::Log::Info(std::string("[Director] (CommonLoadableEvent): ") + ToString(e));
}

// --- transitions ---

void Director::ScenesTransition(std::optional<std::vector<std::string>> unloadNames, std::optional<Stage> loadStage,
                                std::optional<Stage> fastStage, bool animateInOut,
                                std::optional<std::string> messageLocalizeTerm, bool showProgress,
                                std::function<void()> onCompleted, bool tapToContinue, bool showCurtain) {
    // A request made during a transition is dropped, not queued, and its onCompleted is not
    // called.
    if (inProgress) {
        Engine::Log::Error(
            "[Director] Try execute new scenes transition while previous scenes transition is still in progress");
        return;
    }
    // Only the transition's own routine: the connection watchdog runs on through transitions.
    StopRoutine(transition_);
    transition_ = StartRoutine(TransitionRoutine(std::move(unloadNames), std::move(loadStage), std::move(fastStage), animateInOut,
                                   std::move(messageLocalizeTerm), showProgress, std::move(onCompleted),
                                   tapToContinue, showCurtain));
}

// Parameters are taken by value because the coroutine outlives the call that starts it; references
// to the caller's arguments would dangle after the first wait.
Engine::Routine Director::TransitionRoutine(std::optional<std::vector<std::string>> unloadNames,
                                            std::optional<Stage> loadStage, std::optional<Stage> fastStage,
                                            bool animateInOut, std::optional<std::string> messageLocalizeTerm,
                                            bool showProgress, std::function<void()> onCompleted,
                                            bool tapToContinue, bool showCurtain) {
    inProgress = true;
    Engine::Log::Info(Engine::Format("[Director] Scenes transition. unload: {0}, load: {1}, fast: {2}",
                                     unloadNames ? Engine::Join(*unloadNames, ", ") : std::string(),
                                     loadStage ? loadStage->ToString() : std::string(),
                                     fastStage ? fastStage->ToString() : std::string()));
    Curtain* c = showCurtain ? curtain.Get() : nullptr;
    if (showCurtain && !c) Engine::Log::Error("[Director] No curtain");
    if (c) {
        // Nothing is unloaded until the curtain reports Opened, so objects do not disappear in
        // view of the player.
        c->Open(animateInOut, messageLocalizeTerm, showProgress);
        co_await Engine::Until{[c] { return c->CurState == Curtain::State::Opened; }};
    }
    // Unloading comes first, so a scene named in both lists is rebuilt from its prefabs; the other
    // way round, LoadScenes would reject it as already loaded.
    if (unloadNames) co_await UnloadScenes(*unloadNames);
    if (loadStage) co_await LoadScenes(*loadStage);
    if (loadStage || fastStage) {
        // The fast stage switches scenes without loading them. Load {A: True, B: False} with fast
        // {B: True} sets both A and B active.
        Stage stage;
        stage.Combine(loadStage ? &*loadStage : nullptr);
        stage.Combine(fastStage ? &*fastStage : nullptr);
        co_await SetStage(stage);
    }
    Engine::Log::Info("[Director] Scenes transition completed");
    // Cleared before the curtain is gone, so a new transition may start while this one waits for
    // the tap; ScenesTransition then stops this routine before it reaches onCompleted.
    inProgress = false;
    if (c) {
        if (tapToContinue) {
            // The tap marks the curtain Closed but leaves it shown, so onCompleted runs under the
            // cover and the caller has to hide it. In the other branch onCompleted does not wait
            // for the bars to leave.
            c->CanClose();
            co_await Engine::Until{[c] { return c->CurState == Curtain::State::Closed; }};
        } else {
            c->Close();
        }
    }
    if (onCompleted) onCompleted();
}

Engine::Routine Director::UnloadScenes(std::vector<std::string> names) {
    Engine::Log::Info("[Director] UnloadScenes: " + Engine::Join(names, ", "));
    std::vector<std::string> present, missing;
    for (auto& n : names) (FindScene(n) ? present : missing).push_back(n);
    if (!missing.empty()) Engine::Log::Error("[Director] No such scenes: " + Engine::Join(missing, ","));
    for (auto& n : present) {
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& e) { return e.first == n; });
        // A name given twice also stands twice in present; by its second turn the scene has been
        // erased.
        if (it == scenes.end()) continue;
        for (auto& [objectName, handle] : it->second->objectsByNames)
            if (handle) world().Destroy(handle.Get());
        scenes.erase(it);
    }
    // Lets a frame pass between destroying the objects and collecting resources, so that their
    // references can go first.
    co_await Engine::NextFrame{};
    Engine::Log::Info("[Director] Scenes destroyed");
    auto unload = world().resources().UnloadUnusedAsync();
    co_await Engine::Until{[unload] { return unload->isDone; }};
    NoteProgress("Unused resources unloaded");
    Engine::Log::Info("[Director] Scenes unloaded");
}

Engine::Routine Director::LoadScenes(Stage loadStage) {
    Engine::Log::Info("[Director] LoadScenes: " + loadStage.ToString());
    std::vector<const SceneConfig*> configs;
    // Scenes load in the order of scenesConfigs, not in that of the stage. Names without a config
    // are only logged below, and the rest still load.
    for (auto& config : scenesConfigs)
        if (loadStage.Contains(config.name)) configs.push_back(&config);
    if (configs.size() != loadStage.size()) {
        std::vector<std::string> missing;
        for (auto& [name, active] : loadStage.entries()) {
            bool configured = false;
            for (auto& config : scenesConfigs) configured |= config.name == name;
            if (!configured) missing.push_back(name);
        }
        Engine::Log::Error("[Director] No such scenes: " + Engine::Join(missing, ","));
    }
    std::vector<std::string> already;
    // Scenes already present are not built again, but they stay in loadStage, so their components
    // are visited by the initiation and events below.
    std::erase_if(configs, [&](const SceneConfig* config) {
        if (!FindScene(config->name)) return false;
        already.push_back(config->name);
        return true;
    });
    if (!already.empty()) Engine::Log::Error("[Director] Scenes already loaded: " + Engine::Join(already, ","));
    // Entries must exist before LoadPrefabs, which finds them by name. Each Scene is held by
    // unique_ptr, so the raw pointers kept in loaded stay valid when the vector grows.
    for (const SceneConfig* config : configs) scenes.emplace_back(config->name, std::make_unique<Scene>());

    ScenesLoadedPrefabs loaded;
    co_await LoadPrefabs(configs, loaded);
    // Every prefab of every scene has been requested and answered before the first one is
    // instantiated.
    co_await InstantiatePrefabs(loaded);

    Engine::Handle<Director> self(this);
    for (const Visit& v : Loadables(loadStage)) {
        Engine::Handle<Notified> loadable(v.loadable);
        if (!loadable) continue;
        // Init comes first so that OnInitiated can already use the director; the whole loop ends
        // before the first common event goes out.
        v.loadable->Init(this);
        v.loadable->OnInitiated();
        if (!self) co_return;
    }
    NotifyCommonLoadableEvent(loadStage, CommonLoadableEvent::PrefabsInstantiated);
    NotifyCommonLoadableEvent(loadStage, CommonLoadableEvent::InjectDependencies);
    Engine::Log::Info("[Director] Scenes loaded");
}

Engine::Routine Director::LoadPrefabs(std::vector<const SceneConfig*> configs, ScenesLoadedPrefabs& result) {
    for (const SceneConfig* config : configs) {
        Scene* scene = FindScene(config->name);
        result.emplace_back(scene, LoadedPrefabs{});
        for (const PrefabConfig& prefab : config->prefabsConfigs) {
            std::string full = JoinPath({&path, &config->path, &prefab.path, &prefab.name});
            auto request = world().resources().LoadAsync(full);
            co_await Engine::Until{[request] { return request->isDone; }};
            // A failed prefab is logged and left out; the scene goes on without that object.
            if (!request->result) {
                Engine::Log::Error("[Director] Cannot load prefab: " + Quoted(prefab.name) + ", path: " + Quoted(full));
            } else {
                result.back().second.emplace_back(request->result, &prefab);
                NoteProgress("Prefab loaded: " + Quoted(request->result->name));
            }
            co_await Engine::NextFrame{};
        }
    }
}

void Director::SetParent(Engine::GameObject& go, const PrefabConfig& config) {
    Engine::Transform* parent = nullptr;
    // "Self" is the director's own node and "None" leaves parent null. Other values are looked up
    // in parentByName after outer double quotes are stripped, so "\"Popups\"" finds Popups.
    if (config.parent == "Self") {
        parent = &transform();
    } else if (config.parent != "None") {
        std::string name = config.parent;
        while (!name.empty() && name.front() == '"') name.erase(name.begin());
        while (!name.empty() && name.back() == '"') name.pop_back();
        auto it = parentByName.find(name);
        if (it == parentByName.end() || !it->second) {
            Engine::Log::Error("[Director] No such parent: " + Quoted(name));
            // With an unknown or destroyed parent the object stays where Instantiate put it, and
            // its sibling order is not changed.
            return;
        }
        parent = &it->second->transform();
    }
    go.transform().SetParent(parent, false);
    if (config.setAsFirst) go.transform().SetAsFirstSibling();
    else go.transform().SetAsLastSibling();
}

Engine::Routine Director::InstantiatePrefabs(ScenesLoadedPrefabs& result) {
    for (auto& [scene, prefabs] : result) {
        for (auto& [prefab, config] : prefabs) {
            Engine::GameObject* go = world().Instantiate(*prefab);
            go->SetName(prefab->name);
            SetParent(*go, *config);
            scene->SetObject(prefab->name, go);
            // New objects wait switched off until SetStage. An active scene therefore counts as a
            // change there and its components hear OnEnabledInStage, while an inactive one stays
            // as it is and hears nothing of the kind.
            go->SetActive(false);
            NoteProgress("Prefab instantiated: " + Quoted(prefab->name));
            co_await Engine::NextFrame{};
        }
    }
}

Engine::Routine Director::SetStage(Stage stage) {
    Engine::Log::Info("[Director] SetStage: " + stage.ToString());
    // Data is requested and announced while newly loaded objects are still off, so components have
    // had their answers before they are switched on.
    co_await RequestsQueue(stage);
    NotifyCommonLoadableEvent(stage, CommonLoadableEvent::DataLoaded);

    // Two passes: all objects are switched before any component hears of it, so a handler finds
    // the whole stage in its new state. Objects whose flag already matched are not notified.
    std::vector<Engine::Handle<Engine::GameObject>> changed;
    for (auto& [name, active] : stage.entries()) {
        Scene* scene = FindScene(name);
        if (!scene) continue;
        for (auto& [objectName, handle] : scene->objectsByNames) {
            Engine::GameObject* go = handle.Get();
            if (!go || go->activeSelf() == active) continue;
            go->SetActive(active);
            changed.emplace_back(go);
        }
    }
    for (auto& handle : changed) {
        Engine::GameObject* go = handle.Get();
        if (!go) continue;
        bool nowActive = go->activeSelf();
        for (Notified* n : go->GetComponentsInChildren<Notified>(true)) {
            Engine::Handle<Notified> loadable(n);
            if (nowActive) n->OnEnabledInStage();
            else if (loadable) n->OnDisabledInStage();
        }
    }
    NotifyCommonLoadableEvent(stage, CommonLoadableEvent::StageSet);
    Engine::Log::Info("[Director] Stage set");
}

// --- data requests ---

Engine::Routine Director::RequestsQueue(Stage stage) {
    // Names and configs are copied, so the waits below do not depend on references into
    // scenesConfigs. Inactive or unloaded scenes request nothing.
    std::vector<std::pair<std::string, RequestConfig>> prepared;
    for (auto& [name, active] : stage.entries()) {
        if (!active || !FindScene(name)) continue;
        const SceneConfig* config = nullptr;
        for (auto& c : scenesConfigs)
            if (c.name == name) {
                config = &c;
                break;
            }
        if (!config) continue;
        for (auto& request : config->requestsConfigs) prepared.emplace_back(name, request);
    }
    // Requests run one after another: three answers of 200 ms each hold the stage for about 600
    // ms.
    for (auto& [sceneName, request] : prepared) co_await Request(sceneName, request, stage);
}

Engine::Routine Director::Request(std::string sceneName, RequestConfig config, Stage stage) {
    if (!dbRoot) {
        Engine::Log::Error("[Director] Data " + Quoted(config.name) + " is faulted");
        co_return;
    }
    // Shared with the callback because an answer may arrive after this routine was stopped and its
    // frame is gone.
    auto completed = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    Engine::Handle<Director> self(this);
    dbRoot.Child(config.path).GetValue([=](const Platform::Answer<Platform::DataSnapshot>& answer) {
        *completed = true;
        auto keep = alive.lock();
        if (!keep || !*keep || !self) return;
        // A canceled or faulted request stores nothing but has already raised completed, so the
        // stage carries on without that data.
        if (answer.IsCanceled()) {
            Engine::Log::Error("[Director] Data " + Quoted(config.name) + " is canceled");
            return;
        }
        if (answer.IsFaulted()) {
            Engine::Log::Error("[Director] Data " + Quoted(config.name) + " is faulted");
            return;
        }
        // Looked up again by name, since the scene may have been unloaded while the request was
        // under way.
        Scene* scene = FindScene(sceneName);
        if (!scene) return;
        // Stored before the components are told, so OnStageRequestCompleted can read the answer
        // through GetData.
        scene->dataSnapshotByRequestName[config.name] = answer.value;
        NoteProgress("Request completed: " + Quoted(config.name));
        for (const Visit& v : Loadables(stage)) {
            Engine::Handle<Notified> loadable(v.loadable);
            if (loadable) v.loadable->OnStageRequestCompleted(config.name);
        }
    });
    co_await Engine::Until{[completed] { return *completed; }};
}

// --- connection watchdog ---

Engine::Routine Director::ConnectionCheck() {
    // Real time keeps counting while a pause holds the time scale at zero.
    co_await Engine::RealSeconds{5};
    ConnectionFailed.Invoke();
}

void Director::StartConnectionCheck() {
    // Stopping the old timer keeps a single one running and restarts the count: starts at 0 s and
    // 3 s give one failure, at 8 s.
    StopRoutine(connectionCheck_);
    connectionCheck_ = StartRoutine(ConnectionCheck());
}

// ConnectionRestored is raised on each call, whether the timer was still running, had already
// fired or was not started.
void Director::StopConnectionCheck() {
    StopRoutine(connectionCheck_);
    ConnectionRestored.Invoke();
}

}  // namespace Framework

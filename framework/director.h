#pragma once
// The stage director: loads, activates and unloads groups of object templates ("scenes") in a fixed
// order of steps, calls the loadable components of a stage at fixed points, finds live objects by name,
// runs the data requests of a stage and owns global pause and slow motion.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/resources.h"
#include "platform/cloud/data_snapshot.h"
#include "platform/cloud/database.h"

class Build;
namespace Platform {
class Auth;
}

namespace Framework {

class Curtain;

class Director : public Engine::Component {
public:
    // An ordered map scene name -> active flag; iteration follows insertion order.
    class Stage {
    public:
        Stage() = default;
        Stage(std::initializer_list<std::pair<std::string, bool>> entries);
        // Sets the flag of a name (appending it if new).
        void Set(const std::string& name, bool active);
        // For each entry of other in its order: OR into a present name, else append. Null changes nothing.
        void Combine(const Stage* other);
        bool Contains(const std::string& name) const;
        std::optional<bool> Find(const std::string& name) const;
        // "System: True, Core: False"
        std::string ToString() const;
        const std::vector<std::pair<std::string, bool>>& entries() const { return entries_; }
        size_t size() const { return entries_.size(); }
        bool operator==(const Stage&) const = default;

    private:
        std::vector<std::pair<std::string, bool>> entries_;
    };

    struct PrefabConfig {
        std::string name;
        std::string path;
        std::string parent;  // "Self", "None" or the name of a ParentConfig (double quotes allowed)
        bool setAsFirst = false;
    };
    struct ParentConfig {
        std::string name;
        std::string path;  // relative to the director's node; each "../" climbs one parent
    };
    struct RequestConfig {
        std::string name;
        std::string path;  // database path
    };
    struct SceneConfig {
        std::string name;
        std::string path;
        std::vector<PrefabConfig> prefabsConfigs;
        std::vector<RequestConfig> requestsConfigs;
    };

    // One loaded scene.
    struct Scene {
        std::vector<std::pair<std::string, Engine::Handle<Engine::GameObject>>> objectsByNames;  // insertion order
        std::map<std::string, Platform::DataSnapshot> dataSnapshotByRequestName;
        std::map<std::string, std::string> keyByRequestName;
        void SetObject(const std::string& name, Engine::GameObject* go);
    };

    enum class CommonLoadableEvent { PrefabsInstantiated = 0, InjectDependencies = 1, DataLoaded = 2, StageSet = 3 };
    static const char* ToString(CommonLoadableEvent e);

    // The loadable base: components of a stage's objects that hear the stage's steps.
    class Notified : public Engine::Component {
    public:
        Engine::Handle<Director> director;
        void Init(Director* d) { director = d; }
        virtual void OnInitiated() {}
        virtual void OnStagePrefabsInstantiated() {}
        virtual void InjectDependencies() {}
        virtual void OnStageRequestCompleted(const std::string& name) {}
        virtual void OnStageDataLoaded() {}
        virtual void OnEnabledInStage() {}
        virtual void OnDisabledInStage() {}
        virtual void OnStageSet() {}
    };

    // --- editor settings ---
    std::string path;  // resource root of every template
    std::vector<ParentConfig> parentsConfigs;
    std::vector<SceneConfig> scenesConfigs;

    // --- events ---
    Engine::Event<> ConnectionFailed;
    Engine::Event<> ConnectionRestored;
    // Asked with the online update version; answers whether this build may go on.
    std::function<bool(int64_t)> UpdateVersionLoaded;
    Engine::Event<> PermissionForSignInWaited;
    Engine::Event<const Stage&, CommonLoadableEvent> CommonLoadableEventNoted;

    // The director of a world (the last one awoken there), or null.
    static Director* Of(const Engine::World& world);

    Engine::GameObject* Get(const std::string& name) const;
    template <class T>
    T* Get(const std::string& name) const {
        Engine::GameObject* go = Get(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A node by a path relative to the director's node ("../" climbs a parent).
    Engine::Transform* TransformFind(const std::string& path) const;

    void ScenesTransition(std::optional<std::vector<std::string>> unloadNames, std::optional<Stage> loadStage,
                          std::optional<Stage> fastStage, bool animateInOut = false,
                          std::optional<std::string> messageLocalizeTerm = std::nullopt, bool showProgress = true,
                          std::function<void()> onCompleted = {}, bool tapToContinue = false, bool showCurtain = true);
    bool IsSceneTransitionInProgress() const { return inProgress; }

    bool InPause() const { return pauseRequests > 0; }
    void Stop() { pauseRequests += 1; }
    void Play();
    void ToggleSlowMo(bool on, float coef = 1);

    const Platform::DataSnapshot* GetData(const std::string& name) const;
    const std::string* GetKey(const std::string& name) const;
    Platform::DatabaseReference GetDatabase() const { return dbRoot; }
    std::optional<std::string> GetDetectedAlpha2CountryCode() const { return detectedAlpha2CountryCode; }

    // The connection watchdog: ConnectionFailed once after 5 s of real time unless stopped first;
    // stopping it raises ConnectionRestored.
    void StartConnectionCheck();
    void StopConnectionCheck();

    // --- state (read by tests and tools) ---
    std::map<std::string, Engine::Handle<Engine::GameObject>> parentByName;  // objects found by path
    std::vector<std::pair<std::string, std::unique_ptr<Scene>>> scenes;  // in load order
    Platform::DatabaseReference dbRoot;
    Platform::Auth* auth = nullptr;
    Engine::Handle<Curtain> curtain;
    Engine::Handle<Build> build;
    bool inProgress = false;
    std::optional<std::string> detectedAlpha2CountryCode;
    int32_t pauseRequests = 0;
    bool slowMore = false;
    float slowMoreTimeScale = 1;
    float timeScale = 1;
    float timeScaleVelocity = 0;

    Scene* FindScene(const std::string& name) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using LoadedPrefabs = std::vector<std::pair<const Engine::Template*, const PrefabConfig*>>;
    using ScenesLoadedPrefabs = std::vector<std::pair<Scene*, LoadedPrefabs>>;
    struct Visit {
        Scene* scene;
        bool active;
        Engine::GameObject* object;
        Notified* loadable;
    };

    std::map<std::string, Engine::Handle<Engine::GameObject>> RegisterParents();
    void NoteProgress(const std::string& message) const;
    std::vector<Visit> Loadables(const Stage& stage) const;
    void NotifyCommonLoadableEvent(const Stage& stage, CommonLoadableEvent e);
    void SetParent(Engine::GameObject& go, const PrefabConfig& config);

    Engine::Routine TransitionRoutine(std::optional<std::vector<std::string>> unloadNames,
                                      std::optional<Stage> loadStage, std::optional<Stage> fastStage,
                                      bool animateInOut, std::optional<std::string> messageLocalizeTerm,
                                      bool showProgress, std::function<void()> onCompleted, bool tapToContinue,
                                      bool showCurtain);
    Engine::Routine UnloadScenes(std::vector<std::string> names);
    Engine::Routine LoadScenes(Stage loadStage);
    Engine::Routine LoadPrefabs(std::vector<const SceneConfig*> configs, ScenesLoadedPrefabs& result);
    Engine::Routine InstantiatePrefabs(ScenesLoadedPrefabs& result);
    Engine::Routine SetStage(Stage stage);
    Engine::Routine RequestsQueue(Stage stage);
    Engine::Routine Request(std::string sceneName, RequestConfig config, Stage stage);
    Engine::Routine ConnectionCheck();

    Engine::RoutineHandle connectionCheck_;
    Engine::RoutineHandle transition_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Framework

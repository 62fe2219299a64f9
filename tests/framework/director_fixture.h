#pragma once
// A world with a director, a curtain and templates whose loadables record every hook they hear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"

namespace Testing {

// What one loadable heard, with the active state of its object at that moment.
struct Heard {
    std::string who;
    std::string hook;
    bool active;
    bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Heard& h);

class Recorder : public Framework::Director::Notified {
public:
    std::vector<Heard>* sink = nullptr;
    std::string who;
    void OnInitiated() override { Note("OnInitiated"); }
    void OnStagePrefabsInstantiated() override { Note("OnStagePrefabsInstantiated"); }
    void InjectDependencies() override { Note("InjectDependencies"); }
    void OnStageRequestCompleted(const std::string& name) override { Note("OnStageRequestCompleted " + name); }
    void OnStageDataLoaded() override { Note("OnStageDataLoaded"); }
    void OnEnabledInStage() override { Note("OnEnabledInStage"); }
    void OnDisabledInStage() override { Note("OnDisabledInStage"); }
    void OnStageSet() override { Note("OnStageSet"); }

protected:
    void Awake() override { Note("Awake"); }

private:
    void Note(const std::string& hook) {
        if (sink) sink->push_back({who, hook, gameObject().activeInHierarchy()});
    }
};

class DirectorFixture : public ::testing::Test {
protected:
    DirectorFixture();
    ~DirectorFixture() override;

    // A template "Prefabs/<scene>/<name>" whose root carries a Recorder (and a child with another one when
    // withChild is set, named "<name>.child").
    void AddTemplate(const std::string& scene, const std::string& name, bool withChild = false);
    // Builds the start-up objects and activates them (the director's creation hook runs).
    void Start();
    // Runs frames until the director's transition is over and the curtain is closed, at most maxFrames.
    void RunTransition(int maxFrames = 600);
    std::vector<std::string> HooksOf(const std::string& who) const;
    // The curtain waits for a tap.
    bool PlayButtonShown() const;

    Engine::World world;
    Platform::EmbeddedDatabase database{world.mainThread()};
    Platform::EmbeddedAuth auth{world.mainThread()};
    Platform::CloudApp cloud;
    Engine::GameObject* root = nullptr;
    Framework::Director* director = nullptr;
    Framework::Curtain* curtain = nullptr;
    std::vector<Heard> heard;
};

}  // namespace Testing

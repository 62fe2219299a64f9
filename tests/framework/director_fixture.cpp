/*
 * Builds a small world for the director tests: an inactive root with an attachment point, a
 * director and a curtain below it, and embedded cloud services installed in the world. A test
 * registers templates and scene configurations first, then calls Start, requests a transition and
 * lets RunTransition step the frames. The recorders in the instantiated objects append what they
 * hear to one shared list, which HooksOf filters by object name.
 */
#include "director_fixture.h"

#include <ostream>

#include "framework/button.h"

namespace Testing {

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << h.who << "." << h.hook << (h.active ? " (active)" : " (inactive)");
}

DirectorFixture::DirectorFixture() {
    cloud.database = &database;
    cloud.auth = &auth;
    world.SetService(&cloud);
    // Inactive, so the components added below do not wake yet and a test can still change the
    // director's configuration before Start.
    root = world.CreateObject("Main", nullptr, false);
    world.CreateObject("Attach", &root->transform());
    auto* directorGo = world.CreateObject("Director", &root->transform());
    director = directorGo->AddComponent<Framework::Director>();
    director->path = "Prefabs";
    // The path is relative to the director: ".." climbs to "Main", and "Attach" is the sibling
    // created above.
    director->parentsConfigs = {{"Attach", "../Attach"}};
    // A curtain without pictures but with its play button.
    Engine::GameObject* curtainGo = world.CreateObject("Curtain", &root->transform());
    Engine::GameObject* play = world.CreateObject("Play", &curtainGo->transform());
    curtain = curtainGo->AddComponent<Framework::Curtain>();
    curtain->playButton = play->AddComponent<Framework::Button>();
}

// The cloud is declared after the world and so is destroyed before it; the world has to let go of
// the pointer first.
DirectorFixture::~DirectorFixture() { world.ClearService(&cloud); }

void DirectorFixture::AddTemplate(const std::string& scene, const std::string& name, bool withChild) {
    // The set-up function copies this pointer, the name and the flag, so it does not depend on the
    // arguments of this call, but the fixture must outlive the templates' use.
    std::vector<Heard>* sink = &heard;
    world.resources().Register("Prefabs/" + scene + "/" + name,
                               Engine::Template{name, false, [=](Engine::GameObject& go) {
                                                    auto* r = go.AddComponent<Recorder>();
                                                    r->sink = sink;
                                                    r->who = name;
                                                    if (!withChild) return;
                                                    auto* child = go.world().CreateObject(name + ".child",
                                                                                          &go.transform());
                                                    auto* c = child->AddComponent<Recorder>();
                                                    c->sink = sink;
                                                    c->who = name + ".child";
                                                }});
}

void DirectorFixture::Start() { root->SetActive(true); }

void DirectorFixture::RunTransition(int maxFrames) {
    // At least one frame runs before the first check. Both conditions are needed, because the
    // progress flag can go off while the curtain is still up and waiting for a tap; in that case
    // the button is pressed here on the test's behalf. The default of 600 frames is ten seconds.
    for (int i = 0; i < maxFrames; ++i) {
        world.Step(1.0 / 60);
        if (!director->inProgress && curtain->CurState == Framework::Curtain::State::Closed) return;
        if (!director->inProgress && PlayButtonShown()) curtain->OnPlayButtonClick();
    }
    ADD_FAILURE() << "the transition did not finish in " << maxFrames << " frames";
}

bool DirectorFixture::PlayButtonShown() const {
    return curtain->CurState != Framework::Curtain::State::Closed && curtain->playButton->gameObject().activeInHierarchy();
}

// Keeps the order of hearing and marks the object's state, so an Awake heard while active reads
// "Awake +" and one heard while inactive "Awake -".
std::vector<std::string> DirectorFixture::HooksOf(const std::string& who) const {
    std::vector<std::string> out;
    for (auto& h : heard)
        if (h.who == who) out.push_back(h.hook + (h.active ? " +" : " -"));
    return out;
}

}  // namespace Testing

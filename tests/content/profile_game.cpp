/*
 * Runs the whole game without a window for tests, with embedded or scripted services in place of
 * the real ones. The constructor points the saved data at a directory of its own and builds the
 * world, and Start then loads the scene and steps frames until the game can be played. After that,
 * tests tap, type and read labels by paths under the popups' pool, each action stepping the frames
 * it needs. Restart repeats the build on the same directory, so saved files carry over, and the
 * destructor removes them.
 */
#include "profile_game.h"

#include <gtest/gtest.h>

#include "content/startup_scene.h"
#include "engine/game_object.h"
#include "engine/paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/progress/player.h"
#include "tests/support/test_support.h"

namespace Testing {

// Answers are used up in the order they were queued, one for each call, and a call that finds none
// left gets a fault. The answer is chosen here, at the call, so it has to be queued beforehand.
void QueuedFunctions::Call(const std::string& name, const std::string&,
                           std::function<void(const Platform::Answer<std::string>&)> done) {
    calls.push_back(name);
    Platform::Answer<std::string> answer = Platform::Answer<std::string>::Fault("no backend");
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The callback runs when the queue does, never inside Call, so callers see the answer arrive
    // later, as from a network. An empty callback is allowed.
    queue_.Post([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

// The answer is copied when the request is made, so changing it afterwards affects only later
// requests.
void FixedWebRequest::Get(const std::string&, std::function<void(const Platform::Answer<std::string>&)> done) {
    ++requests;
    queue_.Post([done = std::move(done), answer = answer] {
        if (done) done(answer);
    });
}

ProfileGame::ProfileGame(const std::string& name)
    : dir(TempDir("profile_" + name)), buildSettings(ReadAll(VELORIN_SOURCE_DIR "/config/build.json")) {
    Engine::SetPersistentDataPath(dir);
    Build();
}

// The world goes first, while its directory still exists, so nothing that is destroyed with it
// finds the path gone.
ProfileGame::~ProfileGame() {
    TearDown();
    Engine::SetPersistentDataPath({});
    std::filesystem::remove_all(dir);
}

// The world comes first because the services are built on its main thread queue. Localization is
// only created here; Start registers it after loading the terms.
void ProfileGame::Build() {
    world = std::make_unique<Engine::World>();
    world->screen().width = 1080;
    world->screen().height = 1920;
    world->application().isHeadless = true;
    world->resources().SetAssetRoot(VELORIN_ASSETS_DIR);
    database = std::make_unique<Platform::EmbeddedDatabase>(world->mainThread());
    // The lambda reads nextUid at each request, so a test can change it between sign-ins.
    auth = std::make_unique<Platform::EmbeddedAuth>(world->mainThread(), [this] { return nextUid; });
    functions = std::make_unique<QueuedFunctions>(world->mainThread());
    web = std::make_unique<FixedWebRequest>(world->mainThread());
    localization = std::make_unique<Platform::Localization>(world->resources());
    // These structures outlive a restart while the services they point to are made anew, so the
    // pointers are set in each build.
    cloud.database = database.get();
    cloud.auth = auth.get();
    cloud.functions = functions.get();
    device.region = "";
    device.webRequest = web.get();
    world->SetService(&cloud);
    world->SetService(&device);
    // The type is spelled out so that the service is registered under it and not under the
    // member's own type; TearDown has to clear it under the same one.
    world->SetService<Platform::DeviceClock>(&clock);
    world->SetService<Platform::Vibration>(&vibration);
    world->SetService<Platform::Clipboard>(&clipboard);
    world->SetService(&script);
    input = std::make_unique<Engine::InputSystem>(*world);
    input->AddSource(&script);
    events = std::make_unique<Engine::EventSystem>(*world);
    world->AddSystem(input.get());
    world->AddSystem(events.get());
}

// Objects are destroyed while the services are still registered, since they may use them on the
// way out. The event and input systems were built on the world, so they go before it. Without a
// world there is nothing to do.
void ProfileGame::TearDown() {
    if (!world) return;
    world->DestroyAll();
    world->ClearService(&cloud);
    world->ClearService(&device);
    world->ClearService<Platform::DeviceClock>(&clock);
    world->ClearService<Platform::Vibration>(&vibration);
    world->ClearService<Platform::Clipboard>(&clipboard);
    world->ClearService(&script);
    world->ClearService(localization.get());
    events.reset();
    input.reset();
    world.reset();
}

// The hook runs first, on a world that has no scene yet. The terms are loaded and registered
// before the scene is built, so its labels can find them.
bool ProfileGame::Start() {
    if (beforeStart) beforeStart(*world);
    EXPECT_TRUE(localization->Load());
    world->SetService(localization.get());
    std::string error;
    Engine::GameObject* root = Content::BuildStartupScene(*world, buildSettings, error);
    EXPECT_TRUE(root) << error;
    if (!root) return false;
    // At most 3600 frames, so a game that never comes up fails the test and does not hang it.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Frames();
        Framework::Director* d = Director();
        Framework::Curtain* curtain = d ? d->curtain.Get() : nullptr;
        if (!d || !curtain) continue;
        if (curtain->playButton && curtain->playButton->gameObject().activeInHierarchy() && curtain->playButton->Interactable())
            curtain->OnPlayButtonClick();
        // Ready means all of it together: the scene is there, its interface is active, no
        // transition is running and the curtain is closed. Any one alone can hold too early.
        Framework::Director::Scene* core = d->FindScene("Core");
        Engine::GameObject* coreUi = d->Get("CoreUI");
        if (core && coreUi && coreUi->activeInHierarchy() && !d->IsSceneTransitionInProgress() && !curtain->IsOpened())
            return true;
    }
    ADD_FAILURE() << "the game did not come up";
    return false;
}

// Pointers taken from the old world are dead after this. The beforeStart hook stays set and runs
// again.
bool ProfileGame::Restart() {
    TearDown();
    Build();
    return Start();
}

Framework::Director* ProfileGame::Director() const { return Framework::Director::Of(*world); }

Framework::Pool* ProfileGame::Popups() const {
    Framework::Director* d = Director();
    return d ? d->Get<Framework::Pool>("Popups") : nullptr;
}

Velorin::Player* ProfileGame::Player() const {
    Framework::Director* d = Director();
    return d ? d->Get<Velorin::Player>("Player") : nullptr;
}

// Finds a popup by its name under the pool, whether or not it is out, which is why WaitPresented
// asks IsShown as well.
Framework::PopupGear* ProfileGame::Gear(const std::string& family) const {
    Framework::Pool* pool = Popups();
    Engine::Transform* t = pool ? pool->transform().Find(family) : nullptr;
    return t ? t->gameObject().GetComponent<Framework::PopupGear>() : nullptr;
}

bool ProfileGame::IsShown(const std::string& family) const {
    Framework::Pool* pool = Popups();
    return pool && pool->IsGot(family);
}

bool ProfileGame::WaitPresented(const std::string& family) {
    for (int i = 0; i < 300; ++i) {
        Framework::PopupGear* gear = Gear(family);
        if (gear && IsShown(family) && gear->CurrentStage == Framework::PopupGear::Stage::Presented) return true;
        Frames();
    }
    return false;
}

// A popup that is not out counts as returned at once, without a frame being stepped.
bool ProfileGame::WaitReturned(const std::string& family) {
    for (int i = 0; i < 300 && IsShown(family); ++i) Frames();
    return !IsShown(family);
}

// Cells are the children of Content, counted from 0: with three of them 2 is the last and 3 is a
// failure.
bool ProfileGame::TapCell(const std::string& list, int index) {
    Framework::Pool* pool = Popups();
    Engine::Transform* content = pool ? pool->transform().Find(list + "/Content") : nullptr;
    if (!content || index >= static_cast<int>(content->childCount())) {
        ADD_FAILURE() << "no cell " << index << " in " << list;
        return false;
    }
    return TapAt(*content->GetChild(index), list + " cell " + std::to_string(index));
}

bool ProfileGame::Tap(const std::string& path) {
    Framework::Pool* pool = Popups();
    Engine::Transform* t = pool ? pool->transform().Find(path) : nullptr;
    if (!t) {
        ADD_FAILURE() << "nothing to tap at " << path;
        return false;
    }
    return TapAt(*t, path);
}

// The target needs a RectTransform, whose point on the screen is tapped. The canvas is laid out
// first so that the point matches what is shown now, and an inactive target fails here with its
// name.
bool ProfileGame::TapAt(Engine::Transform& target, const std::string& what) {
    Framework::Pool* pool = Popups();
    Engine::Transform* t = &target;
    if (!t->gameObject().activeInHierarchy()) {
        ADD_FAILURE() << "nothing shown to tap at " << what;
        return false;
    }
    pool->GetComponent<Engine::Canvas>()->Refresh({world->screen().width, world->screen().height});
    script.Tap(0, Engine::ScreenPointOf(*t->gameObject().GetComponent<Engine::RectTransform>()), 2);
    Frames(4);
    return true;
}

void ProfileGame::Type(const std::string& text) {
    script.Type(text);
    Frames(3);
}

// Each press is followed by its release one step later: for a count of 3 the presses come at 0, 2
// and 4 and the releases at 1, 3 and 5, and then 8 frames are run to take them all in.
void ProfileGame::Erase(int count) {
    for (int i = 0; i < count; ++i) {
        script.Key(Engine::KeyCode::Backspace, true, 2 * i);
        script.Key(Engine::KeyCode::Backspace, false, 2 * i + 1);
    }
    Frames(2 * count + 2);
}

// A missing label gives a text with its path, so a failed comparison says where it looked.
std::string ProfileGame::Text(const std::string& path) const {
    Framework::Pool* pool = Popups();
    Engine::Transform* t = pool ? pool->transform().Find(path) : nullptr;
    auto* label = t ? t->gameObject().GetComponent<Engine::Label>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
}

std::string ProfileGame::ProfileBytes() const { return ReadAll(dir / "Player_Main"); }

}  // namespace Testing

/*
 * Starts the real game with an in-memory cloud in place of the application's, lays a small main
 * screen over it and plays a script of steps against the profile popups. The script comes from an
 * environment variable and is split into verb and argument pairs. One routine waits until the game
 * is up, then runs the steps in order, awaiting those that need time. Steps either call the popups
 * directly or send taps and keys through the scripted input source, and failures are logged while
 * the script goes on. The cloud has to be installed before the game is built, and the card gets
 * its dependencies only once the game is up.
 */
#include "content/profile_scene.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/profile_looks.h"
#include "content/profile_popups.h"
#include "content/startup_scene.h"
#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/screens/avatars_popup.h"
#include "game/screens/languages_popup.h"
#include "game/screens/nickname_popup.h"
#include "game/screens/pause_popup.h"
#include "game/screens/player_card.h"
#include "game/screens/player_popup.h"
#include "game/screens/profile_settings.h"
#include "game/screens/settings_popup.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/database.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/device_clock.h"

namespace Content {
namespace {

namespace Ui = Engine::Ui;
using Engine::Quoted;

// Serves both as the database key the rival is written under and as the id the popup is asked to
// show, so the two uses have to stay the same.
constexpr const char* kRivalId = "rival-orbiter";
constexpr double kStepTimeout = 10;  // real seconds a step waits for what it needs

struct Step {
    std::string verb;
    std::string argument;
};

// Splits on semicolons, trims each part and cuts it at its first space, so "type Ann Lee; quit"
// gives {"type", "Ann Lee"} and {"quit", ""}. Later spaces stay in the argument, and blank parts,
// as from a trailing semicolon, are dropped.
std::vector<Step> ParseSteps(const std::string& text) {
    std::vector<Step> steps;
    size_t start = 0;
    // The last part has no semicolon, so end becomes text.size() and start then passes it by one,
    // which ends the loop; empty text makes one pass and adds nothing.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        size_t b = part.find_first_not_of(" \t\n"), e = part.find_last_not_of(" \t\n");
        if (b != std::string::npos) {
            part = part.substr(b, e - b + 1);
            size_t space = part.find(' ');
            steps.push_back({part.substr(0, space), space == std::string::npos ? "" : part.substr(space + 1)});
        }
        start = end + 1;
    }
    return steps;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

// The scene's own database and accounts, in memory and without the backend's access rules, so that a
// made-up rival can be put there; installed on the world while the scene lives. The player's profile is
// still the data folder's.
class ShowcaseCloud : public Engine::Component {
protected:
    void Awake() override {
        previous_ = Platform::CloudApp::Of(world());
        database_ = std::make_unique<Platform::EmbeddedDatabase>(world().mainThread());
        auth_ = std::make_unique<Platform::EmbeddedAuth>(world().mainThread());
        // Copying first keeps whatever else the application's cloud carries; the lines below then
        // replace the database and accounts and clear health. With no previous cloud the defaults
        // of cloud_ remain.
        if (previous_) cloud_ = *previous_;
        cloud_.database = database_.get();
        cloud_.auth = auth_.get();
        cloud_.health = nullptr;
        // The world is given a pointer to a member of this component, so it has to be withdrawn
        // before the component goes, which OnDestroy does.
        world().SetService(&cloud_);
    }
    void OnDestroy() override {
        // Puts the previous cloud back, or null if there was none, but only while this one is
        // still installed, so a cloud set later by someone else is left in place.
        if (Platform::CloudApp::Of(world()) == &cloud_) world().SetService(previous_);
    }

private:
    Platform::CloudApp* previous_ = nullptr;  // the application's, which outlives the scene
    std::unique_ptr<Platform::EmbeddedDatabase> database_;
    std::unique_ptr<Platform::EmbeddedAuth> auth_;
    // Holds plain pointers to the two objects above; being declared after them, it is destroyed
    // before them.
    Platform::CloudApp cloud_;
};

class ProfileShowcase : public Engine::Component {
public:
    std::vector<Step> steps;
    Velorin::PlayerCard* card = nullptr;  // of the scene's own main screen

protected:
    void Start() override { StartRoutine(Steps_Routine()); }

private:
    Framework::Director* TheDirector() const { return Framework::Director::Of(world()); }
    // Looked up anew on each call and null while there is no director, so callers test the result
    // instead of keeping it.
    Velorin::Player* ThePlayer() const {
        Framework::Director* d = TheDirector();
        return d ? d->Get<Velorin::Player>("Player") : nullptr;
    }
    Framework::Pool* Popups() const {
        Framework::Director* d = TheDirector();
        return d ? d->Get<Framework::Pool>("Popups") : nullptr;
    }
    // True once no scene transition is running, the "Core" scene, the popup pool and the player
    // can all be found, and the curtain, if there is one, is not opened. The steps rely on this
    // having held before the first of them.
    bool GameIsUp() const {
        Framework::Director* d = TheDirector();
        if (!d || d->IsSceneTransitionInProgress() || !d->FindScene("Core") || !Popups() || !ThePlayer()) return false;
        Framework::Curtain* curtain = d->curtain.Get();
        return !curtain || !curtain->IsOpened();
    }

    Engine::Routine Steps_Routine() {
        // This wait has no time limit: if the game never comes up, no step runs.
        co_await Engine::Until{[this] { return GameIsUp(); }};
        if (card) {
            // The card was built along with the scene, before this wait, so its dependencies are
            // injected here, when the player and the pool can be found, and only then is it
            // refreshed.
            card->InjectDependencies();
            card->Refresh();
        }
        Engine::Log::Info("[ProfileShowcase] The game is up");
        // The reference to the step is held across the awaits, so the steps must not be changed
        // while the routine runs.
        for (const Step& step : steps) {
            Engine::Log::Info("[ProfileShowcase] " + step.verb + (step.argument.empty() ? "" : " " + step.argument));
            // Has to come before the general "open", which knows no "Rival" and would only log an
            // error.
            if (step.verb == "open" && step.argument == "Rival") co_await Rival();
            else if (step.verb == "open") Open(step.argument);
            else if (step.verb == "language") Language(step.argument);
            else if (step.verb == "tap") co_await Tap(step.argument);
            else if (step.verb == "type") Type(step.argument);
            else if (step.verb == "erase") co_await Erase();
            else if (step.verb == "wait") co_await Engine::RealSeconds{static_cast<float>(std::atof(step.argument.c_str()))};
            else if (step.verb == "log") LogProfile();
            else if (step.verb == "quit") world().application().Quit();
            else Engine::Log::Error("[ProfileShowcase] Unknown step " + Quoted(step.verb) + ": it is skipped");
            // Gives the game at least one frame between steps, even after those that return at
            // once.
            co_await Engine::NextFrame{};
        }
    }

    // Takes the pool without a check, relying on GameIsUp having found it. "Nickname" and
    // "NicknameForced" open the same popup and differ only in the flag passed.
    void Open(const std::string& name) {
        Engine::World& w = world();
        Velorin::Player* player = ThePlayer();
        if (name == "Player") Velorin::PlayerPopup::ShowFor(w, player && player->Id ? *player->Id : "");
        else if (name == "Nickname") Velorin::NicknamePopup::Show(w, true);
        else if (name == "NicknameForced") Velorin::NicknamePopup::Show(w, false);
        else if (name == "Avatars") Popups()->Get<Velorin::AvatarsPopup>("Avatars");
        else if (name == "Languages") Velorin::LanguagesPopup::Show(w);
        else if (name == "Pause") Velorin::PausePopup::Show(w);
        else if (name == "Settings") Velorin::SettingsPopup::Show(w);
        else if (name == "DeleteProfile") Popups()->Get("DeleteProfile");
        else if (name == "Absence") Velorin::PausePopup::ShowAfterAbsence(w, 10);
        else Engine::Log::Error("[ProfileShowcase] No popup " + Quoted(name) + " to open");
    }

    // A made-up rival in the database, so that another player's profile has something to show; seen by a
    // player with an account, as one who opens it from the ratings has.
    Engine::Routine Rival() {
        Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
        Platform::DeviceClock* clock = Platform::DeviceClock::Of(world());
        if (!cloud || !cloud->database || !cloud->auth || !clock) {
            Engine::Log::Error("[ProfileShowcase] No database for the rival");
            co_return;
        }
        // Signing in may lead to a player id only later, so the wait below polls for it. After
        // kStepTimeout real seconds the routine goes on without one.
        if (!cloud->auth->CurrentUser()) cloud->auth->SignInAnonymously({});
        const double start = world().time().unscaledTime;
        co_await Engine::Until{[&] {
            Velorin::Player* player = ThePlayer();
            return (player && player->Id) || world().time().unscaledTime - start > kStepTimeout;
        }};
        const int64_t now = clock->UtcNowMillis();
        Velorin::Data::PlayerData rival;
        rival.nickname = "Orbiter";
        rival.avatar = "5";
        rival.country = "FR";
        rival.language = "de";
        // The LL suffix matters: 41 days are 3,542,400,000 milliseconds, more than a 32-bit int
        // can hold.
        rival.registered = now - 41LL * 86400 * 1000;
        // 2 h 17 min before now, which is 8,220 seconds or 8,220,000 milliseconds.
        rival.lastOnline = now - (2 * 3600 + 17 * 60) * 1000LL;
        rival.profileViews = 41;
        rival.totalScore = 23870;
        // In seconds, unlike the two moments above: 3 h 25 min 12 s is 12,312.
        rival.totalTime = 3 * 3600 + 25 * 60 + 12;
        rival.gems = 340;
        rival.fps = 58.6;
        rival.appVersion = "1.4.0";
        // The braces choose the list constructor, so each number becomes one code unit. Below, {2,
        // 24} is therefore the two units 2 and 24, not two copies of 24, and both are among those
        // bought.
        rival.bought = std::u16string{1, 2, 21, 22, 24, 25};
        rival.equiped = std::u16string{2, 24};
        rival.completedMissions["m1"].score = 1460;
        rival.completedMissions["m1"].time = 83.47;
        // The cups are optional, so the value has to be created before its fields are set.
        rival.dailyCups.emplace();
        rival.dailyCups->gold = 3;
        rival.dailyCups->silver = 5;
        rival.dailyCups->bronze = 2;
        // Written before the popup is shown, so that the record is there when its id is looked up.
        cloud->database->SetValue("players/" + std::string(kRivalId), Velorin::Data::ToJson(rival));
        Velorin::PlayerPopup::ShowFor(world(), kRivalId, false, false);
    }

    void Language(const std::string& code) {
        Velorin::Player* player = ThePlayer();
        // The language is switched even with no player; the cache is saved only if the switch
        // reports success and there is a player to save.
        if (Velorin::ProfileSettings::SwitchLanguage(world(), player, code) && player) player->SaveCache();
    }

    Engine::ScriptedInputSource* Script() const {
        Engine::ScriptedInputSource* script = world().Service<Engine::ScriptedInputSource>();
        if (!script) Engine::Log::Error("[ProfileShowcase] No scripted input: taps and keys cannot be given");
        return script;
    }

    // The object of a shown popup at path ("Settings/Form/Control", or "Avatars/Form/List/Content#6" for a
    // child by its place), once its popup has been presented.
    Engine::RectTransform* Reachable(const std::string& path) const {
        Framework::Pool* popups = Popups();
        size_t hash = path.find('#');
        Engine::Transform* target = popups ? popups->transform().Find(path.substr(0, hash)) : nullptr;
        if (target && hash != std::string::npos) {
            // Places count from 0, so "#6" is the seventh child; a place past the end gives null.
            size_t index = static_cast<size_t>(std::atoi(path.c_str() + hash + 1));
            target = index < target->childCount() ? target->GetChild(index) : nullptr;
        }
        if (!target || !target->gameObject().activeInHierarchy()) return nullptr;
        // The first segment of the path names the popup itself, as "Avatars" in
        // "Avatars/Form/List/Content#6", and the gear is looked for there, not on the target.
        auto* gear = popups->transform().Find(path.substr(0, path.find('/')))->gameObject().GetComponent<Framework::PopupGear>();
        if (gear && gear->CurrentStage != Framework::PopupGear::Stage::Presented) return nullptr;
        auto* button = target->gameObject().GetComponent<Framework::Button>();
        if (button && !button->Interactable()) return nullptr;
        return target->gameObject().GetComponent<Engine::RectTransform>();
    }

    // The path is taken by value so that it lives in the routine's own frame through the waits.
    Engine::Routine Tap(std::string path) {
        Engine::ScriptedInputSource* script = Script();
        if (!script) co_return;
        const double start = world().time().unscaledTime;
        co_await Engine::Until{[&] { return Reachable(path) || world().time().unscaledTime - start > kStepTimeout; }};
        // Asked again because the wait also ends on the timeout, and then there may still be
        // nothing to tap.
        Engine::RectTransform* target = Reachable(path);
        if (!target) {
            Engine::Log::Error("[ProfileShowcase] Nothing to tap at " + Quoted(path));
            co_return;
        }
        script->Tap(0, Engine::ScreenPointOf(*target), 2);
        co_await Engine::RealSeconds{0.2f};
    }

    void Type(const std::string& text) {
        if (Engine::ScriptedInputSource* script = Script()) script->Type(text);
    }

    // One backspace a frame until the field is empty (a field takes one a frame).
    Engine::Routine Erase() {
        Engine::ScriptedInputSource* script = Script();
        if (!script) co_return;
        // Each press has an even offset and its release the next odd one, so the 40 pairs fill 0
        // to 79 without overlapping. The count is fixed and does not depend on the text in the
        // field.
        for (int i = 0; i < 40; ++i) {
            script->Key(Engine::KeyCode::Backspace, true, 2 * i);
            script->Key(Engine::KeyCode::Backspace, false, 2 * i + 1);
        }
        // Ends only when the script has nothing pending, so a "type" step that follows does not
        // mix with the backspaces.
        co_await Engine::Until{[script] { return script->Pending() == 0; }};
    }

    void LogProfile() {
        Velorin::Player* player = ThePlayer();
        // The shared pointer keeps the profile alive while its data is read through a reference.
        std::shared_ptr<Velorin::PlayerProfile> profile = player ? player->profile : nullptr;
        if (!profile || !profile->playerData) return Engine::Log::Error("[ProfileShowcase] There is no profile");
        const Velorin::Data::PlayerData& data = *profile->playerData;
        // Optional fields that are not set are printed as empty. Bloom is the inverse of sharpOn:
        // with sharpOn true the line says bloom=off.
        Engine::Log::Info(Engine::Format(
            "[ProfileShowcase] nickname={0} avatar={1} country={2} language={3} controls={4} stick={5} music={6} "
            "sound={7} vibration={8} bloom={9}",
            Quoted(data.nickname.value_or("")), data.avatar.value_or(""), data.country.value_or(""),
            data.language.value_or(""), profile->turnControlsOnRight ? "right" : "left", OnOff(profile->stickOn),
            OnOff(profile->musicOn), OnOff(profile->soundOn), OnOff(profile->vibrationOn), OnOff(!profile->sharpOn)));
    }
};

// The main screen under the popups: the card of the player and a pause button, over space.
Velorin::PlayerCard* BuildMainScreen(Engine::World& world, Engine::Transform* parent) {
    Engine::RectTransform* canvas = Ui::CreateCanvas(world, "MainScreen", parent, {1080, 1920}, 0.5f, 10);
    // The background covers the whole canvas, so it is taken out of raycasts and does not receive
    // taps itself.
    Ui::AddImage(*Ui::CreateStretched("Space", canvas), Art::MakeSpaceBackground(270, 480, 7))->raycastTarget = false;
    // Anchored to the middle of the top edge and shifted 90 to the left, which leaves room for the
    // pause button; both sit 160 below the top.
    Engine::RectTransform* top = Ui::CreateRect("Top", canvas, {0.5f, 1}, {-90, -160}, {640, 190});
    Velorin::PlayerCard* card = AddPlayerCard(*top);
    Framework::Button* pause = Looks::AddRoundButton(*canvas, "PauseButton", {0, 0}, 130, Looks::Sign("Pause"));
    auto* pauseRt = pause->GetComponent<Engine::RectTransform>();
    pauseRt->SetAnchors({1, 1}, {1, 1});
    // Measured from the top right corner set by the anchors above: 110 to the left and 160 down,
    // or (970, 1760) on a 1080 by 1920 canvas.
    pauseRt->SetAnchoredPosition({-110, -160});
    pause->onClick = [&world] { Velorin::PausePopup::Show(world); };
    return card;
}

}  // namespace

Engine::GameObject* BuildProfileScene(Engine::World& world) {
    // The config folder lies beside the asset folder: an asset root of "app/assets" gives
    // "app/config/build.json".
    std::filesystem::path settingsPath = world.resources().assetRoot().parent_path() / "config" / "build.json";
    Engine::FileRead settings = Engine::ReadFile(settingsPath, Build::kMaxSettingsBytes);
    if (!settings.ok()) {
        Engine::Log::Error("[ProfileShowcase] Cannot read the build settings " + Quoted(settingsPath.string()) + ": " +
                           settings.reason);
        return nullptr;
    }
    // Before the game, so that the player takes the scene's cloud.
    world.CreateObject("ProfileCloud")->AddComponent<ShowcaseCloud>();
    std::string error;
    Engine::GameObject* root = BuildStartupScene(world, settings.text, error);
    if (!root) {
        Engine::Log::Error("[ProfileShowcase] The game cannot start: " + error);
        return nullptr;
    }
    // Placed under the game's root, unlike the cloud object, which is created before there is a
    // root.
    Engine::GameObject* showcaseGo = world.CreateObject("ProfileShowcase", &root->transform());
    auto* showcase = showcaseGo->AddComponent<ProfileShowcase>();
    showcase->card = BuildMainScreen(world, &showcaseGo->transform());
    // The card and the steps are read by the routine that Start launches, so both have to be set
    // before Start runs. Without the variable the steps stay empty and the scene just shows its
    // main screen.
    if (const char* steps = std::getenv("VELORIN_PROFILE_STEPS")) showcase->steps = ParseSteps(steps);
    return root;
}

}  // namespace Content

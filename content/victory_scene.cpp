/*
 * Starts the whole game and then plays one run to its end by script, to bring up the result popup.
 * BuildVictoryScene reads the build settings, builds the startup scene and hangs a VictoryShowcase
 * under its root. The component's coroutine waits for each stage of the game, writes made-up
 * values into the player's record and the run's task, and ends the run. The values have to be in
 * place before the state turns to Defeat, and the rating answers are sent after the bubbles have
 * finished.
 */
#include "content/victory_scene.h"

#include <filesystem>
#include <memory>
#include <string>

#include "content/startup_scene.h"
#include "engine/component.h"
#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/data/player_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/progress/player_cache.h"
#include "game/run/core.h"
#include "game/data/player_profile.h"
#include "game/screens/core_ui.h"
#include "game/screens/daily_prompts.h"
#include "game/screens/victory_popup.h"

namespace Content {
namespace {

// With the score below, the total after the run is 2300 + 180 = 2480.
constexpr int64_t kTotalBefore = 2300;
constexpr int32_t kScore = 180;
constexpr float kTime = 83.4f;

class VictoryShowcase : public Engine::Component {
protected:
    void Start() override { StartRoutine(Show_Routine()); }

private:
    // Asked for on each call, not stored, because the director may not be there yet when the
    // waiting begins.
    Framework::Director* Director() const { return Framework::Director::Of(world()); }
    template <class T>
    T* Get(const char* name) const {
        // Null stands for "no director" as well as "nothing of that name", so the conditions below
        // can poll through it from the start.
        Framework::Director* d = Director();
        return d ? d->Get<T>(name) : nullptr;
    }

    Engine::Routine Show_Routine() {
        Framework::Curtain* curtain = world().FindObjectOfType<Framework::Curtain>(true);
        if (!curtain) {
            Engine::Log::Error("[VictoryShowcase] The game has no curtain");
            co_return;
        }
        // The button has to exist and be visible through all its parents; a click sent earlier
        // would come before the curtain offers the game.
        co_await Engine::Until{[curtain] {
            return curtain->playButton && curtain->playButton->gameObject().activeInHierarchy();
        }};
        curtain->OnPlayButtonClick();
        // The core is looked up anew at each check, as it may appear only after the click. The
        // task is checked too, since the score and the time are written into it later.
        co_await Engine::Until{[this] {
            Velorin::Core* core = Get<Velorin::Core>("Core");
            return core && core->GetState() == Velorin::Core::State::Go && core->GetRocketTask();
        }};
        // Not checked for null again, because the wait above ends just when the core is there. The
        // player has had no such wait and is checked through its record.
        Velorin::Core* core = Get<Velorin::Core>("Core");
        Velorin::Player* player = Get<Velorin::Player>("Player");
        std::shared_ptr<Velorin::Data::PlayerData> record = player ? player->GetData() : nullptr;
        if (!record) {
            Engine::Log::Error("[VictoryShowcase] The game has no player");
            co_return;
        }
        // The showcase's player knows the rocket HUD, has rated the game, keeps its nickname and has had
        // today's awards: the tutorial hand and the run-start prompts stay out of the result popup's way.
        if (player->profile) {
            player->profile->tutorialHudShowed = true;
            player->profile->rateState = Velorin::RateState::Rated;
            player->profile->nicknameChangingDecided = true;
        }
        if (auto* ui = Get<Velorin::CoreUI>("CoreUI"); ui && ui->dailyPrompts) ui->dailyPrompts->dailyAwardsShownCounter = -1;
        record->totalScore = kTotalBefore;
        record->compete = true;
        // A player of that many runs has found the rocket HUD and rated the game: no tutorial hand or
        // review prompt stops the next run.
        if (Velorin::PlayerCache* cache = player->GetCache(); cache && cache->Get()) {
            cache->Get()->tutorialHudShowed = true;
            cache->Get()->rateState = Velorin::RateState::Rated;
        }
        // A player who already has a nickname keeps it.
        if (!Velorin::Player::HasNickname(record->nickname.value_or(""))) record->nickname = "Nova";
        core->GetRocketTask()->score = kScore;
        core->GetRocketTask()->time = kTime;
        Engine::Log::Info(Engine::Format(
            "[VictoryShowcase] The run ends with {0} plasma after a total of {1}", kScore, kTotalBefore));
        core->SetState(Velorin::Core::State::Defeat);

        // A popup that is gone ends the wait as well; otherwise closing it early would leave the
        // routine waiting for a state that never comes.
        co_await Engine::Until{[core] {
            Velorin::VictoryPopup* v = core->victoryPopup.Get();
            return !v || v->bubbleState == Velorin::VictoryPopup::BubbleState::Finished;
        }};
        co_await Engine::RealSeconds{0.5f};
        // Through the player's callbacks, as the rating answers reach the popup.
        Engine::Log::Info(
            "[VictoryShowcase] Made-up rivals answer: world 12 -> 5, country 7 -> 0, today 0 -> 0");
        // The first and last numbers are the places before and after, as the log line gives them.
        // Each callback is called only if it has been set.
        if (player->onGlobalRatingCompleted) player->onGlobalRatingCompleted(12, 9, 5);
        if (player->onLocalRatingCompleted) player->onLocalRatingCompleted(7, 9, 0);
        if (player->onDailyRatingCompleted) player->onDailyRatingCompleted(0, 0, 0);
    }
};

}  // namespace

Engine::GameObject* BuildVictoryScene(Engine::World& world) {
    // The config folder lies beside the asset folder, hence the step up to the parent: assets in
    // "game/assets" give "game/config/build.json".
    std::filesystem::path settingsPath =
        world.resources().assetRoot().parent_path() / "config" / "build.json";
    Engine::FileRead settings = Engine::ReadFile(settingsPath, Build::kMaxSettingsBytes);
    if (!settings.ok()) {
        Engine::Log::Error("[VictoryShowcase] Cannot read the build settings " +
                           Engine::Quoted(settingsPath.string()) + ": " + settings.reason);
        return nullptr;
    }
    std::string error;
    // Returns null on failure and puts the reason in error, which goes into the log below.
    Engine::GameObject* root = BuildStartupScene(world, settings.text, error);
    if (!root) {
        Engine::Log::Error("[VictoryShowcase] The game cannot start: " + error);
        return nullptr;
    }
    // A child of the scene's root, so it lives and goes with it. It is added after the startup
    // scene is built, because its routine looks for the curtain once and gives up if there is
    // none.
    world.CreateObject("VictoryShowcase", &root->transform())->AddComponent<VictoryShowcase>();
    return root;
}

}  // namespace Content

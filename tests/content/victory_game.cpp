/*
 * Brings the game up to a running run that cannot end by death, then ends it with chosen figures
 * and follows the result popup. Start has to succeed first, since it finds the core that EndRun
 * and Victory work through. EndRun then brings on the popup, and WaitCascade steps frames until
 * its bubbles are out. The advert helpers play the network's part by reporting to the listener,
 * then run two frames so the game can react.
 */
#include "victory_game.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/data/player_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/screens/core_ui.h"
#include "game/screens/daily_prompts.h"
#include "game/screens/victory_popup.h"
#include "platform/ads/ad_service.h"

namespace Testing {

VictoryGame::VictoryGame(const std::string& name) : game(name) {
    // The hook keeps a pointer to this object, so a VictoryGame must stay where it was
    // constructed.
    game.beforeStart = [this](Engine::World& world) { world.SetService<Platform::AdService>(&ads); };
}

bool VictoryGame::Start() {
    if (!game.Start()) return false;
    core = game.Director()->Get<Velorin::Core>("Core");
    EXPECT_NE(core, nullptr);
    if (!core) return false;
    // The run's own death would bring a result popup of its own in between.
    core->godMode = true;
    // Nor may the in-game screen's run-start prompts or tutorial hand come over the result popup.
    if (auto* ui = game.Director()->Get<Velorin::CoreUI>("CoreUI"); ui && ui->dailyPrompts)
        ui->dailyPrompts->dailyAwardsShownCounter = -1;
    if (const auto& profile = game.Player()->profile) {
        profile->tutorialHudShowed = true;
        profile->rateState = Velorin::RateState::Rated;
        profile->nicknameChangingDecided = true;
    }
    // Waits for the Go state and a rocket task together, because EndRun writes into that task. If
    // a run reaches Defeat in the meantime, its popup is closed so that the game can move on to
    // another run.
    for (int i = 0; i < 600 && !(core->GetState() == Velorin::Core::State::Go && core->GetRocketTask());
         ++i) {
        if (core->GetState() == Velorin::Core::State::Defeat)
            if (Velorin::VictoryPopup* v = Victory()) v->Gear->Close(true);
        game.Frames();
    }
    return core->GetState() == Velorin::Core::State::Go && !game.IsShown("Victory");
}

// The state change comes last: entering Defeat works from the total, score and time, so they must
// already be in place.
void VictoryGame::EndRun(int64_t totalBefore, int32_t score, float time, bool compete) {
    std::shared_ptr<Velorin::Data::PlayerData> record = game.Player()->GetData();
    record->totalScore = totalBefore;
    record->compete = compete;
    core->GetRocketTask()->score = score;
    core->GetRocketTask()->time = time;
    core->SetState(Velorin::Core::State::Defeat);
}

bool VictoryGame::WaitCascade() {
    for (int i = 0; i < 20 * 60; ++i) {
        // Looked up afresh each round, as the popup may not exist yet when the wait begins.
        Velorin::VictoryPopup* v = Victory();
        if (v && v->bubbleState == Velorin::VictoryPopup::BubbleState::Finished) return true;
        game.Frames();
    }
    return false;
}

Velorin::VictoryPopup* VictoryGame::Victory() const {
    return core ? core->victoryPopup.Get() : nullptr;
}

// False for a hidden object, for one below a hidden parent, and also when the path finds nothing.
bool VictoryGame::Active(const std::string& path) const {
    Framework::Pool* pool = game.Popups();
    Engine::Transform* t = pool ? pool->transform().Find("Victory/Form/" + path) : nullptr;
    return t && t->gameObject().activeInHierarchy();
}

void VictoryGame::LoadAdvert(ScriptedAds::Unit* unit) {
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_NE(unit, nullptr);
    unit->loaded = true;
    unit->Report([](Platform::AdListener& l) { l.OnAdLoaded(); });
    game.Frames(2);
}

void VictoryGame::CloseAdvert(ScriptedAds::Unit* unit, bool rewarded) {
    ASSERT_NE(unit, nullptr);
    unit->Report([rewarded](Platform::AdListener& l) {
        // The reward is reported between opening and closing, so that a listener knows of it by
        // the time the advert closes.
        l.OnAdOpening();
        if (rewarded) l.OnAdRewarded({});
        l.OnAdClosed();
    });
    game.Frames(2);
}

}  // namespace Testing

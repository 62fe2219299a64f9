// The result popup's bars: towards the next map (every shuffleInterval of total score) and towards the
// next level, one step of levels, each ending in its message when the run fills it.
#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "framework/progress.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/screens/victory_popup.h"
#include "game/screens/victory_result.h"

namespace Velorin {
namespace {

void Show(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// A message that comes out with a jiggle.
void PlayMessage(Engine::GameObject* go) {
    Show(go, true);
    // The jiggle comes from the object's Button; a message without one simply appears.
    if (go)
        if (auto* b = go->GetComponent<Framework::Button>()) b->Jellify(1);
}
// Ranks count from 1 and the list from 0, and ranks outside the list take its nearest end: with 5
// entries, rank 1 takes index 0 and rank 9 takes index 4. An empty list gives a default value, for
// sprites a null pointer.
template <class T>
T Pick(const std::vector<T>& list, int32_t rank) {
    if (list.empty()) return T{};
    return list[std::clamp<int32_t>(rank - 1, 0, static_cast<int32_t>(list.size()) - 1)];
}

}  // namespace

void VictoryPopup::InitBars(int64_t totalBefore) {
    const std::shared_ptr<const Data::BalanceData> tree = CurrentBalance();
    const int64_t interval = tree ? tree->shuffleInterval : 0;
    Show(newMapBlinkGo, false);
    Show(newMapMessageGo, false);
    if (newMapProgress) {
        newMapProgress->gameObject().SetActive(true);
        // At least 1, so the bar has a range above zero even without balance data.
        newMapProgress->SetMax(static_cast<float>(std::max<int64_t>(interval, 1)));
        // The part of the total that lies in the current interval: with an interval of 5000, a
        // total of 12300 starts the bar at 2300. The check on interval avoids a remainder by zero.
        newMapProgress->Set(interval > 0 ? static_cast<float>(totalBefore % interval) : 0, true);
    }
    for (Engine::ParticleSystem* sparks : {newMapSparks, levelUpSparks})
        if (sparks) sparks->Play();

    Show(levelUpBlinkGo, false);
    Show(levelUpMessageGo, false);
    // Everything below needs the level table. The map bar is set up above this return, so it works
    // without one.
    if (!balance) return;
    const LevelStep shown = LevelStepOf(*balance, totalBefore, score);
    // Kept for AnimateBars, which works on level nextLevel - 1, and for the "level_up" event;
    // InitBars therefore has to run first.
    nextLevel = shown.nextLevel;
    const int32_t rankFrom = balance->GetRank(shown.level), rankTo = balance->GetRank(shown.nextLevel);
    if (rankFromImage) rankFromImage->sprite = Pick(ranksSprites, rankFrom);
    if (rankToImage) rankToImage->sprite = Pick(ranksSprites, rankTo);
    if (levelUpMessageRankImage) levelUpMessageRankImage->sprite = Pick(ranksSprites, rankTo);
    if (levelFromLabel) levelFromLabel->SetText(std::to_string(shown.level));
    if (levelToLabel) levelToLabel->SetText(std::to_string(shown.nextLevel));
    if (levelUpMessageLevelLabel) levelUpMessageLevelLabel->SetText(std::to_string(shown.nextLevel));
    // With an empty list Pick would return a default colour; the check keeps the colours the
    // images already have.
    if (!ranksColors.empty()) {
        const Engine::Color color = Pick(ranksColors, rankFrom);
        // The back image keeps its own alpha, while the border and the fill take the rank's colour
        // whole.
        if (levelUpBackImage) levelUpBackImage->color = color.WithAlpha(levelUpBackImage->color.a);
        if (levelUpBorderImage) levelUpBorderImage->color = color;
        if (levelUpFillImage) levelUpFillImage->color = color;
    }
    if (levelUpProgress) {
        const int64_t base = balance->GetPlasmaForLevel(shown.level);
        levelUpProgress->gameObject().SetActive(true);
        levelUpProgress->SetMax(
            static_cast<float>(std::max<int64_t>(balance->GetDeltaForLevel(shown.level), 1)));
        // Counted from the level's own start: a total of 1200 in a level that begins at 1000 and
        // spans 500 shows 200 of 500. A total below the start shows 0.
        levelUpProgress->Set(static_cast<float>(std::max<int64_t>(totalBefore - base, 0)), true);
    }
}

void VictoryPopup::AnimateBars(int64_t totalBefore) {
    const std::shared_ptr<const Data::BalanceData> tree = CurrentBalance();
    const int64_t interval = tree ? tree->shuffleInterval : 0;
    if (newMapProgress && interval > 0) {
        // Capped at one interval. With an interval of 5000 and a total of 12300, a score of 1000
        // aims at 3300, while a score of 4000 would reach 6300 and stops at 5000, which counts as
        // full.
        newMapTarget = static_cast<int32_t>(std::min<int64_t>(score + totalBefore % interval, interval));
        // The bar can call back after the popup is gone, so the callbacks hold a handle and not
        // this. They carry full by value, so a later change of newMapTarget does not affect them.
        Engine::Handle<VictoryPopup> self = this;
        const bool full = newMapTarget == interval;
        newMapProgress->Set(
            static_cast<float>(newMapTarget), false,
            [self, full] {
                VictoryPopup* p = self.Get();
                if (!p || !full) return;
                if (p->newMapProgress) p->newMapProgress->gameObject().SetActive(false);
                PlayMessage(p->newMapMessageGo);
            },
            [self, full] {
                if (VictoryPopup* p = self.Get(); p && full) Show(p->newMapBlinkGo, true);
            });
    }
    if (levelUpProgress && balance) {
        const int64_t base = balance->GetPlasmaForLevel(nextLevel - 1);
        const int64_t delta = balance->GetDeltaForLevel(nextLevel - 1);
        // The same cap for the level: base 1000, delta 500 and a total of 1200 give 400 for a
        // score of 200, and the full 500 for a score of 400. The surplus is not carried into a
        // further level.
        levelTarget = static_cast<int32_t>(std::min<int64_t>(score + totalBefore - base, delta));
        const bool full = levelTarget >= delta;
        Engine::Handle<VictoryPopup> self = this;
        levelUpProgress->Set(
            static_cast<float>(levelTarget), false,
            [self, full] {
                VictoryPopup* p = self.Get();
                if (!p || !full) return;
                // The blink was switched on by the other callback below and has to go before the
                // message takes the bar's place.
                Show(p->levelUpBlinkGo, false);
                if (p->levelUpProgress) {
                    p->levelUpProgress->Set(0, true);
                    p->levelUpProgress->gameObject().SetActive(false);
                }
                PlayMessage(p->levelUpMessageGo);
            },
            [self, full] {
                VictoryPopup* p = self.Get();
                if (!p || !full) return;
                Show(p->levelUpBlinkGo, true);
                // Logged from the callback, so a bar that does not fill, or a popup gone by then,
                // sends no event.
                if (Player* pl = p->player.Get())
                    pl->LogEvent("level_up", {{"level", std::to_string(p->nextLevel)}});
            });
    }
}

}  // namespace Velorin

// The result popup's showing: the get, Init (the gems and their flight), the counting labels and the cascade
// of bubbles. The bars are in victory_popup_bars.cpp, the ratings' answers and the buttons in
// victory_popup_ratings.cpp.
#include "game/screens/victory_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/ribbon.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "game/data/player_data.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/gem_payout.h"
#include "game/online/board_texts.h"
#include "game/online/utc_date.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "game/screens/player_view.h"
#include "game/screens/victory_result.h"

namespace Velorin {
namespace {

void Show(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(Framework::Button* button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

}  // namespace

// Without a player this falls back to the popup's own reference, which may be null, so callers
// check the result.
std::shared_ptr<Data::PlayerData> VictoryPopup::Record() const {
    // The record may have been replaced by a downloaded one since the references were taken.
    Player* p = player.Get();
    return p ? p->GetData() : ownPlayerData;
}

void VictoryPopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (const Framework::Director* d = director.Get()) {
        popups = d->Get<Framework::Pool>("Popups");
        messages = d->Get<Framework::Pool>("Messages");
        flags = d->Get<Framework::Sprites>("Flags");
    }
    // Looked up only while empty, so a reference assigned beforehand is kept.
    if (!advertiser) advertiser = Advertiser::Find(world());
    if (!gemsCounter) gemsCounter = world().FindObjectOfType<Gems>(true);
}

// The pool can hand out a popup that has been shown before, so the signs, flags and places of the
// previous run are cleared here, before Init fills in the new run.
void VictoryPopup::OnGet() {
    Popup::OnGet();
    Show(myBestResultGo, false);
    for (Rating* r : {&globalRating, &localRating, &dailyRating}) r->Hide();
    for (Framework::Button* b : {bestInTheWorldButton, bestInTheCountryButton, bestTodayButton})
        Show(b, false);
    Show(recordGo, true);
    std::shared_ptr<Data::PlayerData> data = Record();
    if (localRatingFlagImage)
        localRatingFlagImage->sprite =
            PlayerView::FlagOf(flags.Get(), data ? data->country.value_or("") : "");
    competeInRatings = record = globalBest = localBest = dailyBest = false;
    globalRatingPlace = localRatingPlace = dailyRatingPlace = 0;
    Show(behindButton, false);
    Show(tapToContinueButton, true);
    // This is the UTC day, so around midnight it can differ from the player's local date.
    if (dayLabel) dayLabel->SetText(std::to_string(DateOfDay(UtcDayOf(UtcNowMillis(world()))).day));
    if (Gear) {
        Gear->SetResult(Framework::PopupGear::Result::None);
        Engine::Handle<VictoryPopup> self = this;
        Gear->Presented.Subscribe([self](Framework::PopupGear*, Framework::PopupGear::Result) {
            if (VictoryPopup* p = self.Get()) p->Gear_Presented();
        });
    }
}

void VictoryPopup::OnReturn() {
    StopSparks();
    // The family is checked first, so a pool that has no "LoadingAds" is not asked to return it.
    if (Framework::Pool* m = messages.Get(); m && m->familyByName.count("LoadingAds"))
        m->ReturnAll("LoadingAds");
    // The routines go on using this popup after their waits, so they have to stop before it goes
    // back to the pool. The handles are emptied afterwards, so none refers to a stopped routine.
    StopAllRoutines();
    cascade_ = best_ = {};
    ratings_ = {};
    Popup::OnReturn();
}

void VictoryPopup::StopSparks() {
    for (Engine::ParticleSystem* sparks : {newMapSparks, levelUpSparks})
        if (sparks) sparks->Stop(Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

// --- Init ---

void VictoryPopup::Init(int32_t runScore, float runTime) {
    // totalBefore must not yet contain this run's score, since the bars add the score to it
    // themselves. Init therefore has to come before the run is added to the player's total.
    std::shared_ptr<Data::PlayerData> data = Record();
    const int64_t totalBefore = data ? data->totalScore : 0;
    // Negative input counts as 0. The score is set before InitBars, which reads it to find the
    // level step.
    score = std::max(runScore, 0);
    time = std::max(runTime, 0.0f);
    InitBars(totalBefore);
    // The velocities are cleared along with the values; otherwise the labels would start counting
    // with the speed left from the last showing.
    smoothScore = smoothTime = smoothScoreVelocity = smoothTimeVelocity = 0;
    if (scoreLabel) scoreLabel->SetText(ScoreText(0));
    if (timeLabel) timeLabel->SetText(RunTimeText(0));
    gemsX = 2;
    const std::shared_ptr<const Data::BalanceData> tree = CurrentBalance();
    gems = GemsForRun(totalBefore, score, tree ? tree->plasmaPerGem : 0);
    if (gemsLabel) gemsLabel->SetText(std::to_string(gems));
    if (gemsXLabel) gemsXLabel->SetText(Engine::Format("x{0}", gemsX));
    Engine::Log::Info(Engine::Format("[VictoryPopup] {0} plasma in {1} s after a total of {2}: {3} gems",
                                     score, time, totalBefore, gems));
    // Follows the calculation above because PayGems reads gems. The payment does not wait for the
    // cascade, so it goes ahead even if the bubbles are still hidden.
    PayGems(kGemsFlightDelay);

    AnimateBars(totalBefore);
    HideBubbles(bubbles);
    bubbleState = BubbleState::NoStarted;
}

void VictoryPopup::PayGems(float delay) {
    Player* p = player.Get();
    if (!p || gems <= 0) return;
    Engine::RectTransform* from = gemsIconGo ? gemsIconGo->GetComponent<Engine::RectTransform>() : nullptr;
    // Copied for the callback, which may run after gems has changed, so that the log names the
    // amount of this payment.
    const int32_t paid = gems;
    PayOutGems(gemsCounter.Get(), *p, gems, delay, from, 1,
               [paid] { Engine::Log::Info(Engine::Format("[VictoryPopup] {0} gems added", paid)); });
}

// --- the counting labels ---

void VictoryPopup::Update() {
    // Unscaled time keeps the labels counting even when the game's time scale is 0.
    const float dt = world().time().unscaledDeltaTime;
    if (scoreLabel) {
        smoothScore = Engine::Mathf::SmoothDamp(smoothScore, static_cast<float>(score), smoothScoreVelocity,
                                                scoreSmoothValueTime, dt);
        // The smoothed value closes in on the score by ever smaller steps; rounding to the nearest
        // lets the label arrive, as 1233.6 already shows 1234.
        scoreLabel->SetText(ScoreText(static_cast<int32_t>(std::lround(smoothScore))));
    }
    if (timeLabel) {
        smoothTime = Engine::Mathf::SmoothDamp(smoothTime, time, smoothTimeVelocity, timeSmoothValueTime, dt);
        timeLabel->SetText(RunTimeText(smoothTime));
    }
}

// --- the cascade ---

void VictoryPopup::Gear_Presented() {
    BuildCascade();
}

// The order of the add calls is the order in which the bubbles come out. A name missing from
// bubbles is skipped. A competing player with 3 gems and no record gets "Results",
// "GlobalLocalDaily", "Gems", "NewMap", "LevelUp", "TapToContinue".
void VictoryPopup::BuildCascade() {
    std::shared_ptr<Data::PlayerData> data = Record();
    competeInRatings = data && data->compete;
    std::vector<Bubble> list;
    auto add = [&](const char* name) {
        for (const Bubble& b : bubbles)
            if (b.name == name) list.push_back(b);
    };
    if (record) add("Record");
    add("Results");
    add(competeInRatings ? "GlobalLocalDaily" : "Nickname");
    if (gems > 0) add("Gems");
    add("NewMap");
    add("LevelUp");
    add("TapToContinue");
    // A cascade still running is replaced, so two never show bubbles side by side.
    StopRoutine(cascade_);
    cascade_ = StartRoutine(Cascade_Routine(std::move(list)));
}

// The list is taken by value because the routine outlives the call that starts it; a reference to
// BuildCascade's local list would dangle after the first wait.
Engine::Routine VictoryPopup::Cascade_Routine(std::vector<Bubble> list) {
    // Copied here because the list itself is moved into the inner routine below.
    activeBubbleList = list;
    bubbleState = BubbleState::Started;
    co_await Engine::NextFrame{};
    // The cascade's own first wait is the second frame.
    int shown = 0;
    // Capturing shown by reference works because it lives in this routine's frame, which stays
    // while the inner routine is awaited.
    co_await BubbleCascade_Routine(world(), std::move(list), [this, &shown](const Bubble& bubble) {
        // The second bubble starts the ratings' waiting signs. With a record that bubble is
        // normally "Results", without one the ratings or the nickname.
        if (++shown == 2) StartRoutine(RatingsWaiting_Routine());
        ShowBubble(bubble);
    });
    Show(behindButton, true);
    co_await Engine::NextFrame{};
    // Set after the last bubble and one frame after the button behind appears; until then the
    // state stays Started.
    bubbleState = BubbleState::Finished;
}

Engine::Routine VictoryPopup::RatingsWaiting_Routine() {
    co_await Engine::NextFrame{};
    if (competeInRatings) PutRatingsWaiting();
}

void VictoryPopup::PutRatingsWaiting() {
    for (Rating* r : {&globalRating, &localRating, &dailyRating}) r->Wait();
}

void VictoryPopup::ShowBubble(const Bubble& bubble) {
    Engine::GameObject* go = bubble.go.Get();
    // The handle is empty once the bubble's object is gone; the cascade then goes on without it.
    if (!go) return;
    // The cascade has jiggled its button; the bubble's sparkle plays as it comes out.
    if (auto* sparkle = go->GetComponentInChildren<Engine::ParticleSystem>()) sparkle->Play();
    if (bubble.name == "Gems" && gemsRibbon) gemsRibbon->Fit(true);
}

}  // namespace Velorin

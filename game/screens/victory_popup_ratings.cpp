// The result popup's ratings (their answers and failures, held until the cascade is out, and the best
// signs) and its buttons.
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_data.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/rewarded_gems.h"
#include "game/online/rating_popup.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "game/screens/nickname_popup.h"
#include "game/screens/victory_popup.h"

namespace Velorin {

using Result = Framework::PopupGear::Result;

// Daily leaves the switch for the final return, so a value that is neither Global nor Local also
// ends at dailyRating and a reference is returned on every path.
VictoryRating& VictoryPopup::RatingOf(Board board) {
    switch (board) {
        case Global:
            return globalRating;
        case Local:
            return localRating;
        case Daily:
            break;
    }
    return dailyRating;
}

void VictoryPopup::OnMissionBetterResult() {
    record = true;
}

// The middle figure of the answer is ignored here and in the two handlers below; the previous and
// the new place are passed on.
void VictoryPopup::OnGlobalRatingCompleted(int32_t prevPlace, int32_t, int32_t newPlace) {
    RatingCompleted(Global, prevPlace, newPlace);
}
void VictoryPopup::OnLocalRatingCompleted(int32_t prevPlace, int32_t, int32_t newPlace) {
    RatingCompleted(Local, prevPlace, newPlace);
}
void VictoryPopup::OnDailyRatingCompleted(int32_t prevPlace, int32_t, int32_t newPlace) {
    RatingCompleted(Daily, prevPlace, newPlace);
}
void VictoryPopup::OnGlobalRatingFaulted() {
    RatingFaulted(Global);
}
void VictoryPopup::OnLocalRatingFaulted() {
    RatingFaulted(Local);
}
void VictoryPopup::OnDailyRatingFaulted() {
    RatingFaulted(Daily);
}

// An answer that finds the popup inactive is dropped whole, its place included. Otherwise the
// place is stored at once, while its display is left to a routine that waits for the cascade.
void VictoryPopup::RatingCompleted(Board board, int32_t prevPlace, int32_t newPlace) {
    if (!gameObject().activeInHierarchy()) return;
    // Answers and failures of a board share one routine slot. Stopping it drops a result still
    // being held, and also ends the jiggling of an earlier answer, which would otherwise go on
    // beside the new one.
    StopRoutine(ratings_[board]);
    ratings_[board] = StartRoutine(RatingAnswer_Routine(board, prevPlace, newPlace));
    if (board == Daily) {
        dailyRatingPlace = newPlace;
        return;
    }
    (board == Global ? globalRatingPlace : localRatingPlace) = newPlace;
    // Daily has returned by now, so a first place in the day's rating sets no flag here.
    if (newPlace != 1) return;
    (board == Global ? globalBest : localBest) = true;
    // The flag is set before this check, so a Best_Routine still waiting for its frame sees it
    // too, and two first places arriving together share one run.
    if (!best_.IsRunning()) best_ = StartRoutine(Best_Routine());
}

// Shows the answer once the bubbles are finished, then jiggles the button without end, so it stops
// only from outside. The two waits add up: with a jellifyDelay of 2 and an interval of 3, the
// first jiggle of the loop comes 5 real seconds after the answer is shown.
Engine::Routine VictoryPopup::RatingAnswer_Routine(Board board, int32_t prevPlace, int32_t newPlace) {
    co_await Engine::Until{[this] { return bubbleState == BubbleState::Finished; }};
    Rating& rating = RatingOf(board);
    rating.Answer(prevPlace, newPlace);
    co_await Engine::RealSeconds{rating.jellifyDelay};
    for (;;) {
        co_await Engine::RealSeconds{ratingJellifyInterval};
        if (rating.button) rating.button->Jellify(1);
    }
}

void VictoryPopup::RatingFaulted(Board board) {
    if (!gameObject().activeInHierarchy()) return;
    StopRoutine(ratings_[board]);
    ratings_[board] = StartRoutine(RatingFault_Routine(board));
}

// Waits like an answer, so a failure cannot appear in the middle of the cascade. There is no loop
// after it: the sign stays until Wait or Answer takes it down.
Engine::Routine VictoryPopup::RatingFault_Routine(Board board) {
    co_await Engine::Until{[this] { return bubbleState == BubbleState::Finished; }};
    RatingOf(board).Fault();
}

// Shows one best sign at most, the widest rating first: with globalBest and localBest both set,
// only the world button appears. A chosen button that is missing does not fall back to the next
// one.
Engine::Routine VictoryPopup::Best_Routine() {
    // One frame of delay lets flags set in the same frame gather before the choice is made.
    co_await Engine::NextFrame{};
    // The swap of the record sign for the "Record" bubble comes before the button is checked, so
    // it happens even when there is no button to show.
    if (recordGo) recordGo->SetActive(false);
    for (const Bubble& b : bubbles)
        if (b.name == "Record")
            if (Engine::GameObject* go = b.go.Get()) go->SetActive(true);
    Framework::Button* button = globalBest  ? bestInTheWorldButton
                                : localBest ? bestInTheCountryButton
                                : dailyBest ? bestTodayButton
                                            : nullptr;
    if (!button) co_return;
    button->gameObject().SetActive(true);
    button->Jellify(1);
}

// --- buttons ---

void VictoryPopup::OnGlobalRatingButtonClick() {
    RatingClicked(Global);
}
void VictoryPopup::OnLocalRatingButtonClick() {
    RatingClicked(Local);
}
void VictoryPopup::OnDailyRatingButtonClick() {
    RatingClicked(Daily);
}

// One button does two jobs: on a failed rating it sends the player's result again, and otherwise
// it opens the ratings popup at the board's page.
void VictoryPopup::RatingClicked(Board board) {
    Rating& rating = RatingOf(board);
    Player* p = player.Get();
    if (rating.Faulted()) {
        if (!p) return;
        Engine::Log::Info(Engine::Format("[VictoryPopup] Retrying rating {0}", static_cast<int>(board)));
        // Wait hides the failure sign that Faulted reads, so another click during the retry opens
        // the ratings popup instead of pushing a second time.
        rating.Wait();
        if (board == Global)
            p->RepushGlobal();
        else if (board == Local)
            p->RepushLocal();
        else
            p->RepushDaily();
        return;
    }
    Framework::Pool* pool = popups.Get();
    RatingPopup* ratings = pool ? pool->Get<RatingPopup>("Rating") : nullptr;
    if (!ratings) return;
    // Indexed by Board, so the pages must stay in the order of its values: Global, Local, Daily.
    constexpr int32_t kPages[] = {RatingPopup::GlobalTab, RatingPopup::CountryTab, RatingPopup::DailyTab};
    ratings->SetPage(kPages[board], true);
}

void VictoryPopup::OnNicknameButtonClick() {
    NicknamePopup* nickname = NicknamePopup::Show(world(), true);
    if (!nickname || !nickname->Gear) return;
    Engine::Handle<VictoryPopup> self = this;
    // The handle covers a popup that is gone by the time the nickname popup closes, and the
    // showing number covers one that has since been shown again for something else. In both cases
    // the callback does nothing.
    const uint64_t showing = Showing();
    nickname->Gear->Closed.Subscribe([self, showing](Framework::PopupGear*, Result result) {
        VictoryPopup* v = self.Get();
        if (v && v->Showing() == showing) v->Nickname_Closed(result == Result::Agree);
    });
}

// A refusal leaves everything as it was. On agreement the ratings are put to waiting before the
// player is entered, so their spinners are in place before answers are asked for.
void VictoryPopup::Nickname_Closed(bool agreed) {
    if (!agreed) return;
    if (nicknameGo) nicknameGo->SetActive(false);
    for (const Bubble& b : bubbles)
        if (b.name == "GlobalLocalDaily")
            if (Engine::GameObject* go = b.go.Get()) {
                go->SetActive(true);
                if (auto* button = go->GetComponentInChildren<Framework::Button>()) button->Jellify(1);
            }
    competeInRatings = true;
    PutRatingsWaiting();
    if (Player* p = player.Get()) p->CompeteInRatings();
}

void VictoryPopup::OnGemsButtonClick() {
    Player* p = player.Get();
    if (!p) return;
    Engine::Handle<VictoryPopup> self = this;
    const uint64_t showing = Showing();
    // The icon may be missing; the advert is then still offered, with a null starting point.
    Engine::RectTransform* from = gemsIconGo ? gemsIconGo->GetComponent<Engine::RectTransform>() : nullptr;
    WatchAdvertForMoreGems(*p, advertiser.Get(), messages.Get(), gemsCounter.Get(), from, gems,
                           [self, showing] {
                               VictoryPopup* v = self.Get();
                               if (!v || v->Showing() != showing) return;
                               // The count rises even without a label. From a gemsX of 1, one call
                               // of this callback makes it 2 and the label reads "x2".
                               ++v->gemsX;
                               if (v->gemsXLabel) v->gemsXLabel->SetText(Engine::Format("x{0}", v->gemsX));
                           });
}

void VictoryPopup::OnTapToContinueButtonPress() {
    StopSparks();
    if (formButton) formButton->SetState("Pressed");
}

}  // namespace Velorin

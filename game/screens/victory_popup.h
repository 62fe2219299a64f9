#pragma once
// The result screen at the end of every run, taken from the "Popups" pool as "Victory". The run calls
// Init with the run's score and time and reports the run to the player with this popup's handlers; the
// popup counts up the plasma and the time, pays the run's gems (once more for every rewarded advert
// watched through its gems button), fills the bars towards the next map and the next level, and shows
// the places of the three ratings as they arrive. Its parts come out one after another as bubbles, five
// times sooner once the player touches; answers wait until every bubble is out.
//
// Lifecycle:
//   1. InjectDependencies (first get)  the shared references, the "Popups" and "Messages" pools, the
//                                      "Flags" sprites, the advertiser and the gem counter (by type)
//   2. OnGet        signs hidden, the country's flag, today's day, the popup not closable yet
//   3. Init         bars, levels, counting labels, the gems and their flight; bubbles hidden
//   4. presented    the cascade (the run has been reported by then, so the record is known)
//   5. cascade end  the popup can be closed; held rating answers show
//   6. OnReturn     sparks stopped, "LoadingAds" messages back, every routine of the showing stopped
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/popup.h"
#include "game/screens/bubble.h"
#include "game/screens/victory_rating.h"

namespace Engine {
class GameObject;
class Image;
class Label;
class ParticleSystem;
struct Sprite;
}  // namespace Engine
namespace Framework {
class Button;
class Pool;
class Progress;
class Ribbon;
class Sprites;
}  // namespace Framework

namespace Velorin {

class Advertiser;
class Gems;
namespace Data {
struct PlayerData;
}

class VictoryPopup : public Popup {
public:
    enum class BubbleState { NoStarted = 0, Started = 1, Finished = 2 };
    using Rating = VictoryRating;
    static constexpr float kGemsFlightDelay = 0.8f;

    // --- editor settings ---
    float scoreSmoothValueTime = 0.4f;
    float timeSmoothValueTime = 0.1f;
    float ratingJellifyInterval = 2;
    // "Record", "Results", "GlobalLocalDaily", "Nickname", "Gems", "NewMap", "LevelUp", "TapToContinue".
    std::vector<Bubble> bubbles;

    // --- template data: parts of the popup's own tree (any may be missing) ---
    Rating globalRating, localRating, dailyRating;
    Engine::Label* scoreLabel = nullptr;
    Engine::Label* timeLabel = nullptr;
    Framework::Progress* newMapProgress = nullptr;
    Engine::GameObject* newMapBlinkGo = nullptr;
    Engine::GameObject* newMapMessageGo = nullptr;
    Engine::ParticleSystem* newMapSparks = nullptr;
    Framework::Progress* levelUpProgress = nullptr;
    Engine::GameObject* levelUpBlinkGo = nullptr;
    Engine::GameObject* levelUpMessageGo = nullptr;
    Engine::ParticleSystem* levelUpSparks = nullptr;
    Engine::Image* levelUpBackImage = nullptr;
    Engine::Image* levelUpBorderImage = nullptr;
    Engine::Image* levelUpFillImage = nullptr;
    Engine::Image* rankFromImage = nullptr;
    Engine::Label* levelFromLabel = nullptr;
    Engine::Image* rankToImage = nullptr;
    Engine::Label* levelToLabel = nullptr;
    Engine::Image* levelUpMessageRankImage = nullptr;
    Engine::Label* levelUpMessageLevelLabel = nullptr;
    std::vector<Engine::Color> ranksColors;
    std::vector<std::shared_ptr<Engine::Sprite>> ranksSprites;
    Engine::GameObject* recordGo = nullptr;
    Engine::GameObject* nicknameGo = nullptr;
    Engine::GameObject* myBestResultGo = nullptr;
    Framework::Button* behindButton = nullptr;
    Framework::Button* tapToContinueButton = nullptr;
    Framework::Button* formButton = nullptr;
    Framework::Button* bestInTheWorldButton = nullptr;
    Framework::Button* bestInTheCountryButton = nullptr;
    Framework::Button* bestTodayButton = nullptr;
    Engine::Label* dayLabel = nullptr;
    Engine::GameObject* gemsIconGo = nullptr;
    Engine::Label* gemsLabel = nullptr;
    Engine::Label* gemsXLabel = nullptr;
    Framework::Ribbon* gemsRibbon = nullptr;
    Engine::Image* localRatingFlagImage = nullptr;

    // --- found at the first get ---
    Engine::Handle<Framework::Pool> popups, messages;
    Engine::Handle<Framework::Sprites> flags;
    Engine::Handle<Advertiser> advertiser;  // null: the world's
    Engine::Handle<Gems> gemsCounter;       // null: the gems are added at once

    // --- one showing ---
    int32_t score = 0;
    float time = 0;
    float smoothScore = 0, smoothTime = 0, smoothScoreVelocity = 0, smoothTimeVelocity = 0;
    int32_t gems = 0;
    int32_t gemsX = 2;
    bool record = false;
    bool competeInRatings = false;
    int32_t globalRatingPlace = 0, localRatingPlace = 0, dailyRatingPlace = 0;
    bool globalBest = false, localBest = false, dailyBest = false;
    BubbleState bubbleState = BubbleState::NoStarted;
    std::vector<Bubble> activeBubbleList;
    int32_t newMapTarget = 0;  // the bars' targets of this showing
    int32_t levelTarget = 0;
    int32_t nextLevel = 2;

    // Prepares a showing; called right after the popup is taken.
    void Init(int32_t score, float time);

    // --- the run's report (Player::CompleteMission) ---
    void OnMissionBetterResult();
    void OnGlobalRatingCompleted(int32_t prevPlace, int32_t notSoGoodPlace, int32_t newPlace);
    void OnLocalRatingCompleted(int32_t prevPlace, int32_t notSoGoodPlace, int32_t newPlace);
    void OnDailyRatingCompleted(int32_t prevPlace, int32_t notSoGoodPlace, int32_t newPlace);
    void OnGlobalRatingFaulted();
    void OnLocalRatingFaulted();
    void OnDailyRatingFaulted();

    // --- buttons ---
    void OnGlobalRatingButtonClick();
    void OnLocalRatingButtonClick();
    void OnDailyRatingButtonClick();
    void OnGlobalFaultButtonClick() { OnGlobalRatingButtonClick(); }
    void OnLocalFaultButtonClick() { OnLocalRatingButtonClick(); }
    void OnDailyFaultButtonClick() { OnDailyRatingButtonClick(); }
    void OnNicknameButtonClick();
    void OnGemsButtonClick();
    void OnTapToContinueButtonPress();
    void OnTapToContinueButtonClick() {}

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

protected:
    void Update() override;

private:
    enum Board { Global = 0, Local = 1, Daily = 2 };
    std::shared_ptr<Data::PlayerData> Record() const;
    Rating& RatingOf(Board board);
    // The bars set at once to where the total stood (victory_popup_bars.cpp), then on their way.
    void InitBars(int64_t totalBefore);
    void AnimateBars(int64_t totalBefore);
    void BuildCascade();
    void Gear_Presented();
    void PutRatingsWaiting();
    void ShowBubble(const Bubble& bubble);
    void StopSparks();
    void PayGems(float delay);
    void RatingCompleted(Board board, int32_t prevPlace, int32_t newPlace);
    void RatingFaulted(Board board);
    void RatingClicked(Board board);
    void Nickname_Closed(bool agreed);
    Engine::Routine Cascade_Routine(std::vector<Bubble> list);
    Engine::Routine RatingsWaiting_Routine();
    Engine::Routine RatingAnswer_Routine(Board board, int32_t prevPlace, int32_t newPlace);
    Engine::Routine RatingFault_Routine(Board board);
    Engine::Routine Best_Routine();

    Engine::RoutineHandle cascade_, best_;
    std::array<Engine::RoutineHandle, 3> ratings_;
};

}  // namespace Velorin

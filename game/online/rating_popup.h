#pragma once
// The ratings: four tabs (0 global, 1 a country, 2 cups, 3 daily), each a board read in portions through
// the popup's CloudFiller. Every portion is a window of leaders with null links to the portions before and
// after; the player pages up and down, jumps to the top or to the own entry, switches seasons and picks
// another country (each country remembers the portion last shown), and opens any leader's profile.
//
// Lifecycle:
//   1. Awake   the day and the end of the UTC day; listens to its own tabs and buttons
//   2. OnGet   opens from and closes to the top, the current season, the buttons shown once presented
//   3. SetPage selects a tab (the caller's choice), which asks for its board; Fill shows the answer
//   4. Update  the daily countdown
// Answers and other popups reach it only through its filler or a PopupShowing, so nothing touches it once
// it is back in its pool.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/handle.h"
#include "game/online/fillable.h"
#include "game/online/leader_item.h"
#include "game/online/rating_data.h"
#include "game/popup.h"

namespace Engine {
class GameObject;
class Image;
class Label;
class ScrollRect;
}  // namespace Engine
namespace Framework {
class Button;
class ButtonGroup;
class Items;
class Pool;
class ScrollRoller;
class Sprites;
}  // namespace Framework

namespace Velorin {

class CloudFiller;

class RatingPopup : public Popup, public ICloudFillable {
public:
    static constexpr int32_t kTabs = 4;
    enum Tab : int32_t { GlobalTab = 0, CountryTab = 1, CupsTab = 2, DailyTab = 3 };
    static constexpr int32_t startFairIndex = 1;  // the first season
    static constexpr float kTopVelocity = 400;    // the bounce of Top on a list at rest
    static constexpr float kRestOffset = 10;      // a list scrolled less than this is at rest
    static constexpr const char* kInternational = "International";

    // Template data, in the popup's own tree.
    CloudFiller* filler = nullptr;
    Framework::ButtonGroup* tabs = nullptr;
    Framework::Items* items = nullptr;  // of RatingItem rows
    Engine::ScrollRect* scrollRect = nullptr;
    Framework::ScrollRoller* scrollRoller = nullptr;
    Framework::Button* upButton = nullptr;
    Framework::Button* downButton = nullptr;
    Framework::Button* topButton = nullptr;
    Framework::Button* meButton = nullptr;
    Framework::Button* leftButton = nullptr;   // the season before
    Framework::Button* rightButton = nullptr;  // the season after
    Framework::Button* seasonButton = nullptr;
    Engine::Label* seasonLabel = nullptr;
    Engine::Label* dayLabel = nullptr;
    Engine::Label* countdownLabel = nullptr;
    Engine::Image* countryIcon = nullptr;
    Engine::GameObject* flagArrowsGo = nullptr;
    Framework::Button* dailyAwardsButton = nullptr;
    Engine::GameObject* emptyGo = nullptr;  // shown when an answer lists nobody

    // State.
    int32_t cloudFairIndex = 0;  // the season shown
    std::string country;         // the country board's code
    std::array<int32_t, kTabs> portions{};
    std::map<std::string, int32_t> countryPortions;  // the last portion of each country board
    bool rollMe = false;                             // scroll to the player once the list is filled
    int64_t utcFutureMidnight = 0;                   // ms since 1970 UTC: 23:59:59 of today

    // Opens a tab (the portion holding the player with rollMe); the tab already selected loads again.
    void SetPage(int32_t index, bool rollMe);
    void GetRatingAsync(int32_t index);
    void Fill(const std::string& data) override;
    int32_t VisibleFairIndex() const { return cloudFairIndex; }
    int32_t SelectedTab() const { return tab_; }
    // The row of the player's own entry in the list shown, or -1.
    int32_t OwnRow() const { return ownRow_; }

    void OnUpButtonClick();
    void OnDownButtonClick();
    void OnTopButtonClick();
    void OnMeButtonClick();
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnRatingItemClick(const Data::RatingLeaderData& leader);
    void OnNullItemClick(int32_t index);
    void ShowDailyAwardsPopup();

    // The board a tab reads: "global", the country, "cups" or "daily".
    static std::string BoardOf(int32_t tab, const std::string& country);

    void InjectDependencies() override;
    void OnGet() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Tabs_SelectionChanged(int32_t index);
    void Tabs_SelectionRepeated(int32_t index);
    void OpenCountriesPopup();
    void CountryChosen(const std::string& name);
    void UpdateSeason();
    void ShowPagingButtons(bool show);
    void Reload() { GetRatingAsync(tab_); }
    void Page(int32_t delta);
    // The portion shown on tab 1 becomes the country's.
    void RememberPortion();
    void SetCountry(const std::string& code);
    void ShowEmpty(bool empty);
    std::string OwnCountry() const;
    std::string OwnId() const;
    void StartDay(int64_t nowMillis);

    int32_t tab_ = GlobalTab;
    int32_t requestedTab_ = GlobalTab;  // the tab the answer in flight is for
    int32_t ownRow_ = -1;
    Engine::Handle<Framework::Pool> popups_;
    LeaderSets sets_;
};

}  // namespace Velorin

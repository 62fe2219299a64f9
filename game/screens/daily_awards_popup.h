#pragma once
// The pedestal of a past day's daily board: the top three of that day with their cups, one day at a time,
// starting with yesterday (offset 0), read through the popup's CloudFiller. The arrows step to older
// (left) and newer (right) days; a winner's row opens the winner's profile. A forced popup (opened by the
// game itself) has an OK button and ignores taps behind it; otherwise the back control shows and a tap
// behind closes it.
#include <cstdint>
#include <string>

#include "engine/handle.h"
#include "game/online/fillable.h"
#include "game/online/leader_item.h"
#include "game/online/rating_data.h"
#include "game/popup.h"

namespace Engine {
class GameObject;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
class Items;
class Sprites;
}  // namespace Framework

namespace Velorin {

class CloudFiller;

class DailyAwardsPopup : public Popup, public ICloudFillable {
public:
    // Template data, in the popup's own tree.
    CloudFiller* filler = nullptr;
    Framework::Items* items = nullptr;         // of PedestalItem rows
    Framework::Button* leftButton = nullptr;   // an older day
    Framework::Button* rightButton = nullptr;  // a newer day
    Engine::Label* dateLabel = nullptr;
    Framework::Button* dateButton = nullptr;
    Framework::Button* behindButton = nullptr;
    Framework::Button* okButton = nullptr;
    Engine::GameObject* backGo = nullptr;
    Engine::GameObject* emptyGo = nullptr;  // shown when the day has no pedestal

    int32_t offset = 0;     // days back from yesterday
    int32_t maxOffset = 0;  // the oldest day with awards, as the last answer said
    bool forced = false;

    void Init(int32_t dayOffset, bool isForced);
    void Fill(const std::string& data) override;
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnPedestalItemClick(const Data::RatingLeaderData& leader);
    // "Yesterday", or the UTC date offset + 1 days before today.
    std::string ExpectedDate() const;

    void InjectDependencies() override;
    void OnGet() override;

protected:
    void Awake() override;

private:
    void Request();
    void UpdateArrows();
    void ShowDate(const std::string& text);

    LeaderSets sets_;
};

}  // namespace Velorin

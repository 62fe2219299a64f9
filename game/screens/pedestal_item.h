#pragma once
// One place of a day's pedestal: the cup and haze of the place, the winner's result and profile; a click
// hands the winner to the popup.
#include <functional>

#include "game/online/leader_item.h"

namespace Velorin {

class PedestalItem : public LeaderItem {
public:
    using LeaderClicked = std::function<void(const Data::RatingLeaderData&)>;

    void Init(Framework::Sprites* avatarSet, Framework::Sprites* flagSet, Framework::Sprites* offerSet, int32_t place,
              const Data::RatingLeaderData& winner, LeaderClicked onClicked);

protected:
    void Clicked() override;
    const char* Tag() const override { return "PedestalItem"; }

private:
    LeaderClicked clicked_;
};

}  // namespace Velorin

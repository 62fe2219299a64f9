#include "game/screens/pedestal_item.h"

namespace Velorin {

void PedestalItem::Init(Framework::Sprites* avatarSet, Framework::Sprites* flagSet, Framework::Sprites* offerSet,
                        int32_t place, const Data::RatingLeaderData& winner, LeaderClicked onClicked) {
    clicked_ = std::move(onClicked);
    ShowLeader(avatarSet, flagSet, offerSet, place, winner);
}

void PedestalItem::Clicked() {
    if (clicked_) clicked_(leader);
}

}  // namespace Velorin

/*
 * Dresses one pedestal place: Init fills the inherited leader view and sizes the stand, and
 * Clicked passes the stored leader to the callback.
 */
#include "game/screens/pedestal_item.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace Velorin {

void PedestalItem::Init(const LeaderSets& leaderSets, int32_t place, const Data::RatingLeaderData& winner,
                        LeaderClicked onClicked) {
    clicked_ = std::move(onClicked);
    ShowLeader(leaderSets, place, winner);
    if (standPlaceLabel) standPlaceLabel->text = std::to_string(place + 1);
    if (!stand || standHeights.empty()) return;
    // Places count from 0 and are clamped to the table: with three heights, place 5 takes the last
    // and -1 the first.
    float height =
        standHeights[std::clamp<size_t>(static_cast<size_t>(std::max(place, 0)), 0, standHeights.size() - 1)];
    stand->SetSizeDelta({stand->sizeDelta().x, height});
    if (onStand) onStand->SetAnchoredPosition({onStand->anchoredPosition().x, height});
}

void PedestalItem::Clicked() {
    if (clicked_) clicked_(leader);
}

}  // namespace Velorin

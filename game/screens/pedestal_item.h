#pragma once
// One place of a day's pedestal: the cup and haze of the place, the winner's result and profile; a click
// hands the winner to the popup.
#include <functional>
#include <vector>

#include "game/online/leader_item.h"

namespace Engine {
class RectTransform;
}

namespace Velorin {

class PedestalItem : public LeaderItem {
public:
    using LeaderClicked = std::function<void(const Data::RatingLeaderData&)>;

    // Template data, in the item's own tree: the place's stand (as high as standHeights says for the
    // place, from the item's bottom) and what stands on it (moved to the stand's top).
    Engine::RectTransform* stand = nullptr;
    Engine::RectTransform* onStand = nullptr;
    Engine::Label* standPlaceLabel = nullptr;
    std::vector<float> standHeights;

    void Init(const LeaderSets& leaderSets, int32_t place, const Data::RatingLeaderData& winner,
              LeaderClicked onClicked);

protected:
    void Clicked() override;
    const char* Tag() const override { return "PedestalItem"; }

private:
    LeaderClicked clicked_;
};

}  // namespace Velorin

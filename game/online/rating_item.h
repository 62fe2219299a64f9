#pragma once
// One row of a board: the place (index + 1), the leader with the award of the first three places, and
// either the result (score, time, skin) or, on the cups board where there is no time, the gold, silver and
// bronze cups. A null entry is a link to the portion before (the first row) or after: it shows an ellipsis
// and nothing else, and a click on it pages.
#include <cstdint>
#include <functional>

#include "game/online/leader_item.h"

namespace Velorin {

class RatingItem : public LeaderItem {
public:
    using LeaderClicked = std::function<void(const Data::RatingLeaderData&)>;
    using NullClicked = std::function<void(int32_t nullIndex)>;

    // A result shows when its time is above this; the cups otherwise.
    static constexpr double kMinResultTime = 0.0001;

    // Template data, in the row's own tree.
    Engine::GameObject* placeGo = nullptr;
    Engine::Label* placeLabel = nullptr;
    Engine::GameObject* ellipsisGo = nullptr;
    Engine::GameObject* resultGo = nullptr;
    Engine::GameObject* cupsGo = nullptr;
    Engine::Label* goldLabel = nullptr;
    Engine::Label* silverLabel = nullptr;
    Engine::Label* bronzeLabel = nullptr;
    Engine::GameObject* goldIcon = nullptr;
    Engine::GameObject* silverIcon = nullptr;
    Engine::GameObject* bronzeIcon = nullptr;

    // State.
    bool isNull = false;
    int32_t nullIndex = -1;  // the entry's place in the list, for a null entry

    // A leader (place index) or, with leader null, a link at nullIndex of the list.
    void Init(const LeaderSets& leaderSets, int32_t place, int32_t linkIndex,
              const Data::RatingLeaderData* shown, LeaderClicked onClicked, NullClicked onNullClicked);

protected:
    void Clicked() override;
    const char* Tag() const override { return "RatingItem"; }

private:
    LeaderClicked clicked_;
    NullClicked nullClicked_;
};

}  // namespace Velorin

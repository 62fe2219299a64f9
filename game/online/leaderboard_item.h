#pragma once
// A row of an older per-mission board: place, flag, nickname and result of a LeaderData record; a click
// opens the leader's profile. Rows alternate their look as the board rows do.
#include <cstdint>

#include "engine/handle.h"
#include "game/item.h"
#include "game/online/rating_data.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Sprites;
}

namespace Velorin {

class LeaderboardItem : public Item {
public:
    // Template data, in the row's own tree.
    Engine::Label* placeLabel = nullptr;
    Engine::Image* flagImage = nullptr;
    Engine::Label* nicknameLabel = nullptr;
    Engine::Label* scoreLabel = nullptr;
    Engine::Label* timeLabel = nullptr;

    Data::LeaderData leaderData;
    bool you = false;

    void Init(Framework::Sprites* flagSet, int32_t place, const Data::LeaderData& leader);
    void SetEven(bool even) override;

protected:
    void Awake() override;
};

}  // namespace Velorin

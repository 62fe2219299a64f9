#pragma once
// The base of the rows that show one leader (a board's row, a pedestal's place): the award haze and cup of
// the first three places, the result (score, time, skin), and the leader's profile read through the row's
// AsyncFiller into its PlayerView, hidden until it arrives. The player's own row looks "You"; odd rows
// "Even"; both "You_Even".
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/handle.h"
#include "engine/render/sprite.h"
#include "game/item.h"
#include "game/online/fillable.h"
#include "game/online/rating_data.h"

namespace Engine {
class GameObject;
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Director;
class Sprites;
}  // namespace Framework

namespace Velorin {

class AsyncFiller;
class PlayerView;

// The sprite sets a leader's row draws with ("Avatars", "Flags", "Offers"), found through the director.
struct LeaderSets {
    Engine::Handle<Framework::Sprites> avatars, flags, offers;
    static LeaderSets Of(const Framework::Director* director);
};

class LeaderItem : public Item, public IAsyncFillable {
public:
    // Template data, in the row's own tree; any part may be missing.
    Engine::GameObject* awardHazeGo = nullptr;
    Engine::Image* awardHazeInner = nullptr;  // tinted hazeColors[2 index]
    Engine::Image* awardHazeOuter = nullptr;  // tinted hazeColors[2 index + 1]
    Engine::GameObject* plainHazeGo = nullptr;
    Engine::Image* cupImage = nullptr;
    std::vector<Engine::Color> hazeColors;                    // two per awarded place
    std::vector<std::shared_ptr<Engine::Sprite>> cupSprites;  // one per awarded place
    Engine::Label* scoreLabel = nullptr;
    Engine::Label* timeLabel = nullptr;
    Engine::Image* skinImage = nullptr;
    PlayerView* playerView = nullptr;
    Engine::GameObject* playerViewGo = nullptr;
    AsyncFiller* filler = nullptr;

    // State.
    int32_t index = 0;  // the 0-based place
    Data::RatingLeaderData leader;
    bool you = false;
    LeaderSets sets;

    // The leader's record: shows the player view when there is one.
    void Fill(const Platform::DataSnapshot& dataSnapshot) override;
    void SetEven(bool even) override;
    // The alternative look of a row: "You", "Even", "You_Even" or none.
    static const char* AltLook(bool you, bool even);

protected:
    void Awake() override;
    // Takes the sets, shows the place's award and the result, and starts reading the leader's record.
    void ShowLeader(const LeaderSets& leaderSets, int32_t place, const Data::RatingLeaderData& shown);
    // The award haze and cup of the first places, the plain haze of the others.
    void ShowAward(int32_t place);
    virtual void Clicked() = 0;
    // The row's name in log lines.
    virtual const char* Tag() const = 0;
};

}  // namespace Velorin

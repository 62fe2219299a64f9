/*
 * Shows a record that already holds all the row needs, so Init fills the row in one go and nothing
 * is fetched. Init also keeps the record for the click and works out whether the row is the
 * player's own, which SetEven then combines with the parity, so Init has to come first.
 */
#include "game/online/leaderboard_item.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/sprites.h"
#include "game/online/board_texts.h"
#include "game/online/leader_item.h"
#include "game/progress/player.h"
#include "game/screens/player_view.h"
#include "game/screens/profile_opener.h"

namespace Velorin {

void LeaderboardItem::Awake() {
    Item::Awake();
    if (Framework::Button* b = button.Get())
        b->Clicked.Subscribe(
            [this](Framework::Button*) {
                // The ID is read at the click, so a row filled again opens its present leader.
                OpenPlayerProfile(world(), ProfileFrom::Leaderboard, leaderData.playerId);
            },
            this);
}

void LeaderboardItem::Init(Framework::Sprites* flagSet, int32_t place, const Data::LeaderData& leader) {
    leaderData = leader;
    const Player* own = player.Get();
    you = own && own->Id && *own->Id == leader.playerId;
    // Places count from 0, so place 0 is shown as "1".
    if (placeLabel) placeLabel->text = std::to_string(place + 1);
    if (flagImage) flagImage->sprite = PlayerView::FlagOf(flagSet, leader.country);
    if (nicknameLabel) nicknameLabel->text = leader.nickname;
    if (scoreLabel) scoreLabel->text = ScoreText(leader.score);
    if (timeLabel) timeLabel->text = RunTimeText(leader.time);
}

void LeaderboardItem::SetEven(bool value) {
    Item::SetEven(value);
    if (Framework::Button* b = button.Get()) b->SetAlt(LeaderItem::AltLook(you, even), true);
}

}  // namespace Velorin

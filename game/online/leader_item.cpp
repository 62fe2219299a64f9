/*
 * Fills a leader's row in two stages: the board entry's own data is shown at once, the profile
 * when its record arrives. ShowLeader stores the sets and the leader that Fill needs later, and
 * hides the player view until then. It also works out whether the row is the player's own, which
 * SetEven combines with the parity, so ShowLeader has to run before SetEven.
 */
#include "game/online/leader_item.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/sprites.h"
#include "game/data/player_data.h"
#include "game/online/async_filler.h"
#include "game/online/board_texts.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/screens/player_view.h"

namespace Velorin {

void LeaderItem::Awake() {
    Item::Awake();
    if (Framework::Button* b = button.Get())
        b->Clicked.Subscribe([this](Framework::Button*) { Clicked(); }, this);
}

LeaderSets LeaderSets::Of(const Framework::Director* director) {
    // Without a director the handles stay empty, and ShowLeader then hides the skin image.
    if (!director) return {};
    return {director->Get<Framework::Sprites>("Avatars"), director->Get<Framework::Sprites>("Flags"),
            director->Get<Framework::Sprites>("Offers")};
}

void LeaderItem::ShowLeader(const LeaderSets& leaderSets, int32_t place,
                            const Data::RatingLeaderData& shown) {
    sets = leaderSets;
    index = place;
    leader = shown;
    Player* own = player.Get();
    // Set anew on each call, so a row used again does not keep the last leader's mark. A player
    // without an Id matches nobody.
    you = own && own->Id && *own->Id == leader.playerId;
    ShowAward(place);
    if (scoreLabel) scoreLabel->text = ScoreText(leader.score);
    if (timeLabel) timeLabel->text = RunTimeText(leader.time);
    if (skinImage) {
        Framework::Sprites* set = sets.offers.Get();
        // Sprites are keyed by the ID as text: skin 7 is looked up as "7".
        skinImage->sprite = set ? set->Get(std::to_string(leader.skinId)) : nullptr;
        skinImage->gameObject().SetActive(skinImage->sprite != nullptr);
    }
    // Hidden before the read starts; done afterwards, it could hide a view that Fill had just
    // shown.
    if (playerViewGo) playerViewGo->SetActive(false);
    if (filler) {
        filler->Init("players/" + leader.playerId, {}, 0);
        filler->GetValueAsync();
    }
}

void LeaderItem::ShowAward(int32_t place) {
    // A place needs its cup and both its colours. With 3 cups and 6 colours, place 2 uses colours
    // 4 and 5 and is awarded; place 3 is not.
    bool awarded = place >= 0 && place < static_cast<int32_t>(cupSprites.size()) &&
                   2 * place + 1 < static_cast<int32_t>(hazeColors.size());
    if (awardHazeGo) awardHazeGo->SetActive(awarded);
    if (plainHazeGo) plainHazeGo->SetActive(!awarded);
    if (cupImage) cupImage->gameObject().SetActive(awarded);
    if (!awarded) return;
    if (awardHazeInner) awardHazeInner->color = hazeColors[2 * place];
    if (awardHazeOuter) awardHazeOuter->color = hazeColors[2 * place + 1];
    if (cupImage) cupImage->sprite = cupSprites[place];
}

void LeaderItem::Fill(const Platform::DataSnapshot& dataSnapshot) {
    // A leader without a record keeps the row's result, with the player view left hidden.
    if (!dataSnapshot.Exists()) return;
    auto data = std::make_shared<Data::PlayerData>();
    std::string error;
    if (!Data::FromJson(dataSnapshot.GetRawJsonValue(), *data, error)) {
        Engine::Log::Error(std::string("[") + Tag() + "] The record of " + leader.playerId +
                           " is not a record: " + error);
        return;
    }
    const Balance* tuning = balance.Get();
    // The rank is derived from the level, so the level comes first. Without a Balance both are 1.
    int32_t level = tuning ? tuning->GetLevel(data->totalScore) : 1;
    int32_t rank = tuning ? tuning->GetRank(level) : 1;
    if (playerView)
        playerView->Init(sets.avatars.Get(), sets.flags.Get(), sets.offers.Get(), data, level, rank, false);
    if (playerViewGo) playerViewGo->SetActive(true);
}

void LeaderItem::SetEven(bool value) {
    Item::SetEven(value);
    // The look reads the member even, so the base call must come first.
    if (Framework::Button* b = button.Get()) b->SetAlt(AltLook(you, even), true);
}

const char* LeaderItem::AltLook(bool you, bool even) {
    return you ? (even ? "You_Even" : "You") : (even ? "Even" : "");
}

}  // namespace Velorin

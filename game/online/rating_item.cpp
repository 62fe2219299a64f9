/*
 * Fills a reusable list row from one board entry and forwards its clicks. Without a leader the row
 * becomes a paging link; with one it shows either a result or cup counts. Init stores the
 * callbacks and the state that Clicked later reads, so it has to run before a click can do
 * anything.
 */
#include "game/online/rating_item.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/online/async_filler.h"

namespace Velorin {

void RatingItem::Init(const LeaderSets& leaderSets, int32_t place, int32_t linkIndex,
                      const Data::RatingLeaderData* shown, LeaderClicked onClicked,
                      NullClicked onNullClicked) {
    clicked_ = std::move(onClicked);
    nullClicked_ = std::move(onNullClicked);
    isNull = shown == nullptr;
    nullIndex = isNull ? linkIndex : -1;
    if (placeLabel) placeLabel->text = std::to_string(place + 1);
    if (ellipsisGo) ellipsisGo->SetActive(isNull);
    if (isNull) {
        index = place;
        leader = {};
        you = false;
        // The row may have shown a leader before, so the parts a link does not use are switched
        // off here.
        for (Engine::GameObject* part : {placeGo, resultGo, cupsGo, playerViewGo, awardHazeGo, plainHazeGo})
            if (part) part->SetActive(false);
        if (cupImage) cupImage->gameObject().SetActive(false);
        // Stops loading begun for the former leader, which a link row must not show.
        if (filler) {
            filler->Abort();
            filler->HideSigns();
        }
        return;
    }
    if (placeGo) placeGo->SetActive(true);
    ShowLeader(leaderSets, place, *shown);
    // Never both blocks: a time of 0 shows the cups, 12.5 the result.
    bool hasResult = shown->time > kMinResultTime;
    if (resultGo) resultGo->SetActive(hasResult);
    if (cupsGo) cupsGo->SetActive(!hasResult);
    const std::pair<Engine::Label*, Engine::GameObject*> cups[] = {
        {goldLabel, goldIcon}, {silverLabel, silverIcon}, {bronzeLabel, bronzeIcon}};
    const int32_t counts[] = {shown->gold, shown->score, shown->bronze};
    for (int i = 0; i < 3; ++i) {
        if (cups[i].first) cups[i].first->text = std::to_string(counts[i]);
        if (cups[i].second) cups[i].second->SetActive(counts[i] > 0);
    }
}

void RatingItem::Clicked() {
    if (isNull) {
        if (nullClicked_) nullClicked_(nullIndex);
    } else if (clicked_) {
        clicked_(leader);
    }
}

}  // namespace Velorin

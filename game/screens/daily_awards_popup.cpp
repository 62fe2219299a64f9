/*
 * Shows the winners of one past day on a pedestal and lets the player page through days by an
 * offset, where 0 is yesterday. Init and the arrows change the offset, then Request clears the
 * rows and asks the filler for that day, and Fill turns the answer's text into rows. The date is
 * first worked out from the clock, so it shows without waiting, and Fill replaces it with the
 * answer's own. Callbacks given to the rows hold a PopupShowing and check it before use, since
 * they can run later than the call that made them.
 */
#include "game/screens/daily_awards_popup.h"

#include <algorithm>
#include <memory>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/popup_gear.h"
#include "framework/sprites.h"
#include "game/online/board_filler.h"
#include "game/online/board_texts.h"
#include "game/online/cloud_filler.h"
#include "game/online/utc_date.h"
#include "game/progress/player.h"
#include "game/screens/pedestal_item.h"
#include "game/screens/profile_opener.h"

namespace Velorin {

using Side = Framework::PopupGear::Side;
using Result = Framework::PopupGear::Result;

void DailyAwardsPopup::Awake() {
    Popup::Awake();
    if (leftButton) leftButton->Clicked.Subscribe([this](Framework::Button*) { OnLeftButtonClick(); }, this);
    if (rightButton)
        rightButton->Clicked.Subscribe([this](Framework::Button*) { OnRightButtonClick(); }, this);
}

void DailyAwardsPopup::InjectDependencies() {
    Popup::InjectDependencies();
    sets_ = LeaderSets::Of(director.Get());
}

void DailyAwardsPopup::OnGet() {
    Popup::OnGet();
    // A click on a winner sends the popup out downwards, so both sides are put back each time it
    // is taken; otherwise the next showing would leave that way too.
    Gear->SetFrom(Side::Up);
    Gear->SetTo(Side::Up);
}

void DailyAwardsPopup::Init(int32_t dayOffset, bool isForced) {
    if (dayOffset < 0) {
        VELORIN_MISUSE("[DailyAwardsPopup] A day offset below 0 is read as yesterday");
        dayOffset = 0;
    }
    offset = dayOffset;
    // How far back the days go is known only from an answer, so until then there is no older day
    // to page to.
    maxOffset = 0;
    forced = isForced;
    Request();
    ShowDate(ExpectedDate());
    // Both arrows stay hidden until the rows are in place, when UpdateArrows decides on them.
    for (Framework::Button* arrow : {leftButton, rightButton})
        if (arrow) arrow->gameObject().SetActive(false);
    if (okButton) okButton->gameObject().SetActive(forced);
    if (backGo) backGo->SetActive(!forced);
    // Written in both cases, since the value from an earlier showing would otherwise stay. When
    // forced, a tap behind the popup gives no result and the OK button is shown instead.
    for (auto& config : Gear->buttons)
        if (config.name == "Behind") config.forceResult = forced ? Result::None : Result::Close;
}

void DailyAwardsPopup::Request() {
    if (emptyGo) emptyGo->SetActive(false);
    // Waving zero rows clears the previous day's winners while the answer is awaited.
    if (items) items->Wave(0, {}, {}, true);
    if (!filler) return;
    InitBoardFiller(*filler, *this);
    // A player without an id still sends the request, with an empty pid.
    const Player* own = player.Get();
    filler->GetValueAsync({{"offset", std::to_string(offset)},
                           {"pid", CloudFiller::Text(own && own->Id ? *own->Id : std::string())}});
}

std::string DailyAwardsPopup::ExpectedDate() const {
    if (offset == 0) return Translate(world(), "Yesterday");
    // Offset 0 is already one day back, hence the extra 1: on UTC day 20000, offset 2 gives day
    // 19997.
    return DateText(world(), DateOfDay(UtcDayOf(UtcNowMillis(world())) - (offset + 1)));
}

void DailyAwardsPopup::ShowDate(const std::string& text) {
    if (dateLabel) dateLabel->text = text;
    if (dateButton) dateButton->Jellify(1);
}

void DailyAwardsPopup::Fill(const std::string& data) {
    Data::ReadReport report;
    std::optional<Data::DailyAwards> awards = Data::ReadDailyAwards(data, report);
    // Entries that could not be read are logged and the rest are still shown; only an answer with
    // no result at all ends in the empty note.
    for (const std::string& skipped : report.skipped)
        Engine::Log::Error("[DailyAwardsPopup] Left out: " + skipped);
    if (!awards) {
        Engine::Log::Error("[DailyAwardsPopup] The awards answer is unusable: " + report.error);
        if (emptyGo) emptyGo->SetActive(true);
        return;
    }
    maxOffset = awards->maxOffset;
    if (awards->offset != 0) {
        // A date that cannot be parsed is logged, and the label keeps the one worked out from the
        // clock.
        std::optional<UtcDate> date = ParseIsoDate(awards->date);
        if (date)
            ShowDate(DateText(world(), *date));
        else
            Engine::Log::Error("[DailyAwardsPopup] The awards' date " + Engine::Quoted(awards->date) +
                               " is no date");
    } else {
        ShowDate(ExpectedDate());
    }
    if (items)
        for (int i = 0; i < items->Count(); ++i)
            if (auto* row = dynamic_cast<PedestalItem*>(items->GetAt(i))) row->Select(false);
    // Taken before the list is moved out below. A missing list stops here, while an empty one
    // still goes through Wave with the callback that updates the arrows.
    bool empty = !awards->pedestal || awards->pedestal->empty();
    if (emptyGo) emptyGo->SetActive(empty);
    if (!awards->pedestal || !items) return;
    // The row callback may run after Fill has returned, so it shares ownership of the winners
    // instead of pointing into the local answer.
    auto pedestal = std::make_shared<std::vector<Data::RatingLeaderData>>(std::move(*awards->pedestal));
    const Player* own = player.Get();
    std::string ownId = own && own->Id ? *own->Id : std::string();
    PopupShowing<DailyAwardsPopup> showing(this);
    items->Wave(
        static_cast<int>(pedestal->size()),
        [showing, pedestal, ownId](int index, Framework::Poolable* poolable) {
            DailyAwardsPopup* self = showing.Get();
            auto* row = dynamic_cast<PedestalItem*>(poolable);
            if (!self || !row) return;
            const Data::RatingLeaderData& winner = (*pedestal)[index];
            row->Init(self->sets_, index, winner, [showing](const Data::RatingLeaderData& clicked) {
                if (DailyAwardsPopup* p = showing.Get()) p->OnPedestalItemClick(clicked);
            });
            // Without the check for an empty id, a player who has none would match a winner whose
            // id is empty too.
            row->Select(!ownId.empty() && winner.playerId == ownId);
        },
        [showing] {
            if (DailyAwardsPopup* self = showing.Get()) self->UpdateArrows();
        });
}

void DailyAwardsPopup::UpdateArrows() {
    // Left goes further into the past. With maxOffset 3, offset 0 shows only left, 1 and 2 show
    // both, and 3 shows only right.
    if (leftButton) leftButton->gameObject().SetActive(offset < maxOffset);
    if (rightButton) rightButton->gameObject().SetActive(offset > 0);
}

void DailyAwardsPopup::OnLeftButtonClick() {
    // The clamp holds even if a click comes at the last day: the same day is then requested again.
    offset = std::min(offset + 1, maxOffset);
    Request();
    ShowDate(ExpectedDate());
    UpdateArrows();
}

void DailyAwardsPopup::OnRightButtonClick() {
    offset = std::max(offset - 1, 0);
    Request();
    ShowDate(ExpectedDate());
    UpdateArrows();
}

void DailyAwardsPopup::OnPedestalItemClick(const Data::RatingLeaderData& leader) {
    // The exit side and the result are set before Close, so that they apply to this closing; the
    // profile is opened after it.
    Gear->SetTo(Side::Down);
    Gear->SetResult(Result::Close);
    Gear->Close(true);
    OpenPlayerProfile(world(), ProfileFrom::DailyAwards, leader.playerId);
}

}  // namespace Velorin

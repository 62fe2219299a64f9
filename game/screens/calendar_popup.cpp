/*
 * Shows the award calendar and adds the paid day's gems to the player. Init has to set the day
 * before the gear raises Presented, since Fill reads it then. The filled rows start the flight to
 * the counter, or a plain delay when there is no counter or cell, and both paths end in
 * PaidByFlight. Pay is reached from there and from the gear's Closed, and paid_ lets only the
 * first call of a showing through.
 */
#include "game/screens/calendar_popup.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/popup_gear.h"
#include "framework/scroll_roller.h"
#include "game/data/balance_data.h"
#include "game/progress/player.h"
#include "game/screens/calendar_item.h"
#include "game/screens/gems.h"

namespace Velorin {

using Result = Framework::PopupGear::Result;

void CalendarPopup::InjectDependencies() {
    Popup::InjectDependencies();
    const Framework::Director* d = director.Get();
    gems_ = d ? d->Get<Gems>("Gems") : nullptr;
}

void CalendarPopup::OnGet() {
    Popup::OnGet();
    day = 3;
    paid_ = false;
    if (behindButton) behindButton->gameObject().SetActive(false);
    if (messageButton) messageButton->gameObject().SetActive(false);
    PopupShowing<CalendarPopup> showing(this);
    Gear->Presented.Subscribe([showing](Framework::PopupGear*, Result) {
        if (CalendarPopup* self = showing.Get()) self->Fill();
    });
    Gear->Closed.Subscribe([showing](Framework::PopupGear*, Result) {
        if (CalendarPopup* self = showing.Get()) self->Pay();
    });
}

void CalendarPopup::OnReturn() {
    // A message routine left running could close the popup in its next showing.
    StopRoutine(message_);
    Popup::OnReturn();
}

void CalendarPopup::Init(int32_t paidDay) {
    if (paidDay < 1) {
        VELORIN_MISUSE("[CalendarPopup] Days count from 1");
        // Keeps the row index day - 1 from going negative if execution goes on after the report.
        paidDay = 1;
    }
    day = paidDay;
    auto tree = CurrentBalance();
    const std::vector<int32_t> none;
    const std::vector<int32_t>& calendar = tree ? tree->calendar : none;
    if (calendar.size() < 2) Engine::Log::Error("[CalendarPopup] The calendar needs two awards at least");
    // The table's last step continues beyond it: a table ending in 40, 50 gives extra = 10. With
    // fewer than two awards extra is 0.
    extra = calendar.size() >= 2 ? calendar.back() - calendar[calendar.size() - 2] : 0;
}

int32_t CalendarPopup::CountToGive(int32_t index) const {
    auto tree = CurrentBalance();
    if (!tree || tree->calendar.empty() || index < 0) return 0;
    const auto& calendar = tree->calendar;
    int32_t count = static_cast<int32_t>(calendar.size());
    // With 7 awards ending in 50 and extra = 10, index 8 gives 50 + (8 - 7 + 1) * 10 = 70. The sum
    // is made in 64 bits and clamped, so a far day cannot overflow and a falling table cannot give
    // a negative award.
    int64_t award = calendar[std::min(index, count - 1)] + int64_t{std::max(0, index - count + 1)} * extra;
    return static_cast<int32_t>(std::clamp<int64_t>(award, 0, INT32_MAX));
}

int32_t CalendarPopup::RowsFor(int32_t paidDay) {
    // Day 5 lists 7 rows and day 6 lists 10, so at least two days follow the paid one.
    return paidDay < 6 ? 7 : paidDay + 4;
}

void CalendarPopup::Fill() {
    // Scrolling stays off until Rows_Filled, so the list cannot be dragged while its rows come in.
    if (scrollRect) scrollRect->SetEnabled(false);
    if (!items) return;
    PopupShowing<CalendarPopup> showing(this);
    items->Wave(
        RowsFor(day),
        [showing](int index, Framework::Poolable* poolable) {
            CalendarPopup* self = showing.Get();
            auto* cell = dynamic_cast<CalendarItem*>(poolable);
            if (!self || !cell) return;
            cell->Init(index, self->CountToGive(index));
            // For day 3, rows 0 and 1 get "Prev" and row 2 is selected. The other rows are written
            // too, as a reused cell could still carry the mark.
            if (Framework::Button* b = cell->button.Get())
                b->SetAlt(index < self->day - 1 ? "Prev" : "", true);
            cell->Select(index == self->day - 1);
        },
        [showing] {
            if (CalendarPopup* self = showing.Get()) self->Rows_Filled();
        });
}

void CalendarPopup::Rows_Filled() {
    if (scrollRect) scrollRect->SetEnabled(true);
    int32_t paidRow = day - 1;
    if (scrollRoller) scrollRoller->RollFor(paidRow, Framework::ScrollRoller::RollType::Center, false);
    Gems* counter = gems_.Get();
    auto* cell = items ? dynamic_cast<CalendarItem*>(items->GetAt(paidRow)) : nullptr;
    if (!counter || !cell) {
        // Without the counter there is nothing to fly to: the award is paid all the same.
        StartRoutine(DelayedPay_Routine());
        return;
    }
    Engine::RectTransform* from =
        cell->awardLabel ? cell->awardLabel->GetComponent<Engine::RectTransform>() : nullptr;
    counter->Give(
        CountToGive(paidRow), kFlightDelay,
        [showing = PopupShowing<CalendarPopup>(this)] {
            if (CalendarPopup* self = showing.Get()) self->PaidByFlight();
        },
        from);
}

Engine::Routine CalendarPopup::DelayedPay_Routine() {
    co_await Engine::RealSeconds{kFlightDelay};
    PaidByFlight();
}

void CalendarPopup::PaidByFlight() {
    Pay();
    message_ = StartRoutine(Message_Routine());
}

void CalendarPopup::Pay() {
    if (paid_) return;
    // Set before the player is looked up, so a missing player is logged once and not again when
    // the popup closes.
    paid_ = true;
    Player* own = player.Get();
    if (!own) {
        Engine::Log::Error("[CalendarPopup] No \"Player\": the award of day " + std::to_string(day) +
                           " is not paid");
        return;
    }
    own->AddGems(CountToGive(day - 1));
    own->SaveCache();
}

Engine::Routine CalendarPopup::Message_Routine() {
    co_await Engine::RealSeconds{kMessageDelay};
    if (behindButton) behindButton->gameObject().SetActive(true);
    if (messageButton) {
        messageButton->gameObject().SetActive(true);
        messageButton->Jellify(1);
    }
    co_await Engine::RealSeconds{messageTime};
    // The popup may have begun to close during the wait; it is not closed a second time.
    if (Gear->CurrentStage != Framework::PopupGear::Stage::Unpresenting) Gear->Close(true);
}

}  // namespace Velorin

/*
 * Decides when the daily awards and the calendar open, and grants the calendar's day once it
 * closes. Bind looks up the popup pool and the player on demand, so the paths that use them call
 * it first. The awards open either from a counted run start, at offset 0, or from the player's
 * record by way of DailyAwardsOffset; both end in ShowDailyAwards.
 */
#include "game/screens/daily_prompts.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_data.h"
#include "game/online/utc_date.h"
#include "game/progress/player.h"
#include "game/screens/calendar_popup.h"
#include "game/screens/daily_awards_popup.h"

namespace Velorin {
namespace {

// A record's date, or the earliest day when it is missing, empty or no date.
int64_t DayOrEarliest(const std::optional<std::string>& text) {
    std::optional<UtcDate> date = text ? ParseIsoDate(*text) : std::nullopt;
    // Halving the minimum leaves room for the subtractions from today below, which would overflow
    // with INT64_MIN itself. Two missing dates compare equal.
    return date ? DayOfDate(*date) : INT64_MIN / 2;
}

}  // namespace

void DailyPrompts::Bind() {
    if (popups_ && player_) return;
    const Framework::Director* director = Framework::Director::Of(world());
    if (!director) return;
    popups_ = director->Get<Framework::Pool>("Popups");
    player_ = director->Get<Player>("Player");
}

void DailyPrompts::OnRunStart(bool online) {
    if (dailyAwardsShownCounter < 0) return;
    ++dailyAwardsShownCounter;
    // Offline starts still count: online at start 1, offline at 2 and online at 3 opens the popup
    // at 3.
    if (dailyAwardsShownCounter < 2 || !online) return;
    dailyAwardsShownCounter = -1;
    ShowDailyAwards(0);
}

std::optional<int32_t> DailyPrompts::DailyAwardsOffset(const Data::PlayerData& record, int64_t today) {
    Data::DailyCupsData none;
    const Data::DailyCupsData& cups = record.dailyCups ? *record.dailyCups : none;
    int64_t updated = DayOrEarliest(cups.updated);
    if (updated > DayOrEarliest(cups.selfViewed)) {
        // With today 100, a cup day of 99 gives 0, which is yesterday, and 97 gives 2. A cup day
        // of today gives -1 and nothing opens.
        int64_t offset = today - updated - 1;
        if (offset < 0) return std::nullopt;
        return static_cast<int32_t>(std::min<int64_t>(offset, INT32_MAX));
    }
    // A last look on day 99 keeps day 100 quiet; one on day 98, or none on record, opens
    // yesterday.
    if (today - DayOrEarliest(cups.viewed) <= 1) return std::nullopt;
    return 0;
}

void DailyPrompts::CheckDailyAwardsPopup() {
    Bind();
    const Player* own = player_.Get();
    auto record = own ? own->GetData() : nullptr;
    if (!record) return;
    if (std::optional<int32_t> offset = DailyAwardsOffset(*record, UtcDayOf(UtcNowMillis(world()))))
        ShowDailyAwards(*offset);
}

void DailyPrompts::ShowDailyAwards(int32_t offset) {
    Bind();
    Framework::Pool* pool = popups_.Get();
    if (auto* awards = pool ? pool->Get<DailyAwardsPopup>("DailyAwards") : nullptr)
        awards->Init(offset, true);
}

void DailyPrompts::ShowCalendar(int32_t day, std::function<void()> onComplete) {
    StartRoutine(ShowCalendar_Routine(day, std::move(onComplete)));
}

Engine::Routine DailyPrompts::ShowCalendar_Routine(int32_t day, std::function<void()> onComplete) {
    co_await Engine::RealSeconds{kCalendarDelay};
    Bind();
    Framework::Pool* pool = popups_.Get();
    auto* calendar = pool ? pool->Get<CalendarPopup>("Calendar") : nullptr;
    if (!calendar) co_return;  // the pool has said why
    calendar->Init(day);
    // The popup may close after this component is gone; the handle is then empty and nothing is
    // granted.
    calendar->Gear->Closed.Subscribe([self = Engine::Handle<DailyPrompts>(this), day, onComplete](
                                         Framework::PopupGear*, Framework::PopupGear::Result) {
        DailyPrompts* prompts = self.Get();
        if (!prompts) return;
        if (Player* own = prompts->player_.Get()) {
            own->Grant(day);
            own->SaveCache();
        }
        if (prompts->showMessage) prompts->showMessage("Enjoy");
        if (onComplete) onComplete();
    });
}

}  // namespace Velorin

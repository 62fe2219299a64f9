/*
 * Shows boards of leaders a portion at a time, by tab, season and country. A choice that needs
 * another list changes the stored tab, portion, country or season and goes through GetRatingAsync,
 * which empties the list and asks the filler; Fill reads the answer, corrects the stored portion
 * and builds the rows. rollMe spans this round trip: it leaves the portion out of the request and,
 * once the rows stand, scrolls to the player's own. OnGet has to come before SetPage, since it
 * sets the season to ask for.
 */
#include "game/online/rating_popup.h"

#include <memory>
#include <vector>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/button_group.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/scroll_roller.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "game/data/player_data.h"
#include "game/online/board_filler.h"
#include "game/online/board_texts.h"
#include "game/online/cloud_filler.h"
#include "game/online/countries_popup.h"
#include "game/online/rating_item.h"
#include "game/online/utc_date.h"
#include "game/progress/player.h"
#include "game/screens/daily_awards_popup.h"
#include "game/screens/player_view.h"
#include "game/screens/profile_opener.h"
#include "platform/analytics.h"

namespace Velorin {
namespace {

using Side = Framework::PopupGear::Side;
using Result = Framework::PopupGear::Result;
using Entry = Data::LeaderboardPortion::Entry;

void SetActive(Engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
void SetActive(Framework::Button* button, bool active) {
    if (button) button->gameObject().SetActive(active);
}

// What an answer served, in one line of the log: the places of the board and the scores at both ends.
void LogServed(const std::string& board, int32_t portion, const Data::LeaderboardPortion& answer) {
    const Data::RatingLeaderData* first = nullptr;
    const Data::RatingLeaderData* last = nullptr;
    // Links and broken entries are passed over, so the scores come from the first and last
    // readable leader. The places come from the answer: beginIndex 50, endIndex 99 and totalSize
    // 120 read as places 51 to 100 of 120.
    for (const Entry& entry : answer.list)
        if (entry.kind == Entry::Kind::Leader) {
            if (!first) first = &entry.leader;
            last = &entry.leader;
        }
    std::string text = Engine::Format("[RatingPopup] Board {0}, portion {1}: ", Engine::Quoted(board), portion);
    if (!first) return Engine::Log::Info(text + Engine::Format("no leaders, {0} on the board", answer.totalSize));
    Engine::Log::Info(text + Engine::Format("places {0} to {1} of {2}, scores {3} to {4}", answer.beginIndex + 1,
                                            answer.endIndex + 1, answer.totalSize, first->score, last->score));
}

}  // namespace

std::string RatingPopup::BoardOf(int32_t tab, const std::string& country) {
    switch (tab) {
        case CountryTab:
            return country;
        case CupsTab:
            return "cups";
        case DailyTab:
            return "daily";
        default:
            return "global";
    }
}

void RatingPopup::Awake() {
    Popup::Awake();
    StartDay(UtcNowMillis(world()));
    if (tabs) {
        tabs->SelectionChanged.Subscribe([this](int32_t index) { Tabs_SelectionChanged(index); }, this);
        tabs->SelectionRepeated.Subscribe([this](int32_t index) { Tabs_SelectionRepeated(index); }, this);
    }
    const std::pair<Framework::Button*, void (RatingPopup::*)()> clicks[] = {
        {upButton, &RatingPopup::OnUpButtonClick},
        {downButton, &RatingPopup::OnDownButtonClick},
        {topButton, &RatingPopup::OnTopButtonClick},
        {meButton, &RatingPopup::OnMeButtonClick},
        {leftButton, &RatingPopup::OnLeftButtonClick},
        {rightButton, &RatingPopup::OnRightButtonClick},
        {dailyAwardsButton, &RatingPopup::ShowDailyAwardsPopup},
    };
    for (auto [button, click] : clicks)
        if (button)
            button->Clicked.Subscribe([this, click = click](Framework::Button*) { (this->*click)(); }, this);
}

void RatingPopup::StartDay(int64_t nowMillis) {
    int64_t today = UtcDayOf(nowMillis);
    // One second short of the next day: for day 0 this is kDayMillis - 1000. Update waits that
    // second out before it starts another day, so the day label turns only once midnight has
    // passed.
    utcFutureMidnight = (today + 1) * kDayMillis - 1000;
    if (dayLabel) dayLabel->text = std::to_string(DateOfDay(today).day);
}

void RatingPopup::InjectDependencies() {
    Popup::InjectDependencies();
    const Framework::Director* d = director.Get();
    popups_ = d ? d->Get<Framework::Pool>("Popups") : nullptr;
    sets_ = LeaderSets::Of(d);
}

void RatingPopup::OnGet() {
    Popup::OnGet();
    Gear->SetFrom(Side::Up);
    Gear->SetTo(Side::Up);
    // A popup from the pool may still hold the season last browsed, so each opening goes back to
    // the current one, or to the first when there is no balance.
    auto tree = CurrentBalance();
    cloudFairIndex = tree ? tree->cloudFairIndex : startFairIndex;
    UpdateSeason();
    rollMe = false;
    Gear->Presented.Subscribe([showing = PopupShowing<RatingPopup>(this)](Framework::PopupGear*, Result) {
        if (RatingPopup* self = showing.Get()) self->ShowPagingButtons(true);
    });
    Platform::LogEvent(world(), "OpenRatingPopup", {});
}

void RatingPopup::Update() {
    int64_t now = UtcNowMillis(world());
    // A popup kept open over midnight counts down the next day.
    if (now > utcFutureMidnight + 1000) StartDay(now);
    if (countdownLabel) countdownLabel->text = CountdownText(utcFutureMidnight - now);
}

std::string RatingPopup::OwnId() const {
    const Player* own = player.Get();
    return own && own->Id ? *own->Id : std::string();
}

std::string RatingPopup::OwnCountry() const {
    const Player* own = player.Get();
    auto data = own ? own->GetData() : nullptr;
    std::string code = data && data->country ? *data->country : "";
    // A code that IsCountryBoard refuses becomes kInternational, and the country tab asks for that
    // board instead.
    return Data::IsCountryBoard(code) ? code : kInternational;
}

void RatingPopup::SetCountry(const std::string& code) {
    country = code;
    if (countryIcon) countryIcon->sprite = PlayerView::FlagOf(sets_.flags.Get(), code);
}

void RatingPopup::ShowPagingButtons(bool show) {
    for (Framework::Button* button : {upButton, downButton, topButton, meButton}) SetActive(button, show);
}

void RatingPopup::ShowEmpty(bool empty) {
    SetActive(emptyGo, empty);
}

// --- tabs ---

void RatingPopup::SetPage(int32_t index, bool roll) {
    // GetRatingAsync indexes portions by tab without a check, so a number outside 0 to 3 has to
    // stop here.
    if (index < 0 || index >= kTabs) {
        VELORIN_MISUSE(Engine::Format("[RatingPopup] No tab {0}", index));
        return;
    }
    rollMe = roll;
    // Hidden until the popup is presented; a popup already presented keeps them.
    ShowPagingButtons(Gear->CurrentStage == Framework::PopupGear::Stage::Presented);
    // The country is set before the tab is chosen because the request reads it. Portions start
    // over, so none carry over from an earlier showing.
    SetCountry(OwnCountry());
    portions.fill(0);
    countryPortions = {{country, 0}};
    // Another tab comes back through SelectionChanged; for the current tab, or without a tab
    // group, the handler is called directly so that the board still loads.
    if (tabs && tabs->SelectedIndex() != index)
        tabs->Select(index);
    else
        Tabs_SelectionChanged(index);
}

void RatingPopup::Tabs_SelectionChanged(int32_t index) {
    if (index < 0 || index >= kTabs) return;
    tab_ = index;
    SetActive(flagArrowsGo, index == CountryTab);
    SetActive(dailyAwardsButton, false);
    Platform::LogEvent(world(), "ManualOpenRatingTab", {{"index", std::to_string(index)}});
    GetRatingAsync(index);
}

void RatingPopup::Tabs_SelectionRepeated(int32_t index) {
    if (index != CountryTab) return;
    Platform::LogEvent(world(), "OpenCountriesPopup", {});
    OpenCountriesPopup();
}

void RatingPopup::OpenCountriesPopup() {
    Framework::Pool* pool = popups_.Get();
    auto* countries = pool ? pool->Get<CountriesPopup>("Countries") : nullptr;
    if (!countries) return;  // the pool has said why
    countries->Init(country, cloudFairIndex);
    // Either popup may be back in its pool when this runs, so each is reached through its own
    // PopupShowing. Closing with a result other than Agree keeps the country.
    countries->Gear->Closed.Subscribe(
        [showing = PopupShowing<RatingPopup>(this), chooser = PopupShowing<CountriesPopup>(countries)](
            Framework::PopupGear*, Result result) {
            RatingPopup* self = showing.Get();
            CountriesPopup* chosen = chooser.Get();
            if (self && chosen && result == Result::Agree) self->CountryChosen(chosen->SelectedCountry);
        });
}

void RatingPopup::CountryChosen(const std::string& name) {
    if (!Data::IsCountryBoard(name)) return;
    SetCountry(name);
    // A country viewed since SetPage reopens at its stored portion, say 3, and a new one at 0. On
    // another tab the choice is only kept, and the country tab uses it when next opened.
    auto it = countryPortions.find(name);
    portions[CountryTab] = it == countryPortions.end() ? 0 : it->second;
    Platform::LogEvent(world(), "SelectCountry", {{"name", name}});
    if (tab_ == CountryTab) GetRatingAsync(CountryTab);
}

// --- seasons ---

void RatingPopup::UpdateSeason() {
    auto tree = CurrentBalance();
    int32_t current = tree ? tree->cloudFairIndex : startFairIndex;
    if (seasonLabel)
        seasonLabel->text = Engine::Format("{0} {1}", Translate(world(), "Season"), cloudFairIndex);
    // Each arrow goes away at its end: with 5 as the current season, season 1 hides the left one
    // and season 5 the right.
    SetActive(leftButton, cloudFairIndex > startFairIndex);
    SetActive(rightButton, cloudFairIndex < current);
    if (seasonButton) seasonButton->Jellify(1);
}

void RatingPopup::OnLeftButtonClick() {
    if (cloudFairIndex <= startFairIndex) return;
    // The season changes before Reload, which sends it. The portion number is kept, so the other
    // season opens at the same depth unless its answer reports another portion.
    --cloudFairIndex;
    Reload();
    UpdateSeason();
}

void RatingPopup::OnRightButtonClick() {
    auto tree = CurrentBalance();
    if (!tree || cloudFairIndex >= tree->cloudFairIndex) return;
    ++cloudFairIndex;
    Reload();
    UpdateSeason();
}

// --- the board ---

void RatingPopup::GetRatingAsync(int32_t index) {
    if (!filler) return;
    InitBoardFiller(*filler, *this);
    CloudFiller::CallData request = {{"pid", CloudFiller::Text(OwnId())},
                                     {"country", CloudFiller::Text(BoardOf(index, country))},
                                     {"cloudFairIndex", std::to_string(cloudFairIndex)}};
    // With rollMe the choice of portion is left to the backend, and Fill learns from the answer
    // which one it was.
    if (!rollMe) request["portion"] = std::to_string(portions[index]);
    // Fill files the answer under this tab, not tab_, because GetRatingAsync can also be called
    // for a tab that is not selected.
    requestedTab_ = index;
    filler->GetValueAsync(std::move(request));
    // The number belongs to the list being cleared; kept, it would make the me button roll to a
    // row that is gone.
    ownRow_ = -1;
    ShowEmpty(false);
    if (items) items->Wave(0, {}, {}, true);
    // Paging waits for the answer, as only its begin and end tell whether there is more on either
    // side.
    for (Framework::Button* button : {upButton, downButton})
        if (button) button->SetInteractable(false);
}

void RatingPopup::Fill(const std::string& data) {
    Data::ReadReport report;
    std::optional<Data::LeaderboardPortion> answer = Data::ReadLeaderboardPortion(data, report);
    for (const std::string& skipped : report.skipped)
        Engine::Log::Error("[RatingPopup] Left out: " + skipped);
    if (!answer) {
        Engine::Log::Error("[RatingPopup] The rating answer is unusable: " + report.error);
        ShowEmpty(true);
        return;
    }
    const int32_t tab = requestedTab_;
    // The request named no portion, so the stored one says nothing about this answer. The player's
    // portion replaces it, or 0 for an answer without the player; a portion reported by the answer
    // itself still wins below.
    if (rollMe) portions[tab] = answer->player ? answer->player->portion : 0;
    // The answer says which portion it is: one asked past the end of a board that shrank is the last.
    if (answer->portion) portions[tab] = *answer->portion;
    if (tab == CountryTab) RememberPortion();
    LogServed(BoardOf(tab, country), portions[tab], *answer);
    if (upButton) upButton->SetInteractable(answer->beginIndex > 0);
    // endIndex is inclusive: with totalSize 100, an endIndex of 99 disables the button and 49
    // enables it.
    if (downButton) downButton->SetInteractable(answer->endIndex < answer->totalSize - 1);
    if (tab == DailyTab) SetActive(dailyAwardsButton, true);
    if (scrollRect)
        if (Engine::RectTransform* content = scrollRect->content.Get()) {
            // Leftover speed would carry the new list away from its top, so movement ends before
            // the content returns to y 0.
            scrollRect->StopMovement();
            content->SetAnchoredPosition({content->anchoredPosition().x, 0});
        }
    if (items)
        for (int i = 0; i < items->Count(); ++i)
            if (auto* row = dynamic_cast<RatingItem*>(items->GetAt(i))) row->Select(false);

    // The rows: leaders and links; a broken leader keeps its place but shows nothing.
    struct Row {
        const Entry* entry;
        int32_t place;
        int32_t listIndex;
    };
    // The rows point into this list, so the answer moves to its final place before a pointer is
    // taken, and onEach shares ownership of both for as long as the wave may call it. From here on
    // answer must not be read.
    auto shown = std::make_shared<Data::LeaderboardPortion>(std::move(*answer));
    auto rows = std::make_shared<std::vector<Row>>();
    // Places count leaders, broken ones included, but not links. With beginIndex 50 and a list of
    // link, leader, broken, leader, link, the rows get places 50, 50, 52, 53 and list indices 0,
    // 1, 3, 4; the leaders then show as 51 and 53.
    int32_t place = shown->beginIndex;
    for (size_t i = 0; i < shown->list.size(); ++i) {
        const Entry& entry = shown->list[i];
        if (entry.kind == Entry::Kind::Link)
            rows->push_back({&entry, place, static_cast<int32_t>(i)});
        else if (entry.kind == Entry::Kind::Leader)
            rows->push_back({&entry, place++, static_cast<int32_t>(i)});
        else
            ++place;
    }
    ShowEmpty(rows->empty());
    if (!items) return;
    PopupShowing<RatingPopup> showing(this);
    std::string own = OwnId();
    auto onEach = [showing, shown, rows, own](int index, Framework::Poolable* poolable) {
        RatingPopup* self = showing.Get();
        auto* row = dynamic_cast<RatingItem*>(poolable);
        if (!self || !row) return;
        const Row& r = (*rows)[index];
        const Data::RatingLeaderData* leader =
            r.entry->kind == Entry::Kind::Leader ? &r.entry->leader : nullptr;
        row->Init(
            self->sets_, r.place, r.listIndex, leader,
            [showing](const Data::RatingLeaderData& clicked) {
                if (RatingPopup* p = showing.Get()) p->OnRatingItemClick(clicked);
            },
            [showing](int32_t nullIndex) {
                if (RatingPopup* p = showing.Get()) p->OnNullItemClick(nullIndex);
            });
        // The check for an empty id keeps a player without one from matching a leader whose id is
        // empty too.
        bool mine = leader && !own.empty() && leader->playerId == own;
        row->Select(mine);
        if (mine) self->ownRow_ = index;
    };
    auto onCompleted = [showing] {
        RatingPopup* self = showing.Get();
        if (!self) return;
        // The roll waits for the end of the wave, since ownRow_ is found while rows are filled.
        // rollMe is cleared even if no own row turned up, so later requests name their portion
        // again.
        if (self->ownRow_ >= 0 && self->rollMe && self->scrollRoller)
            self->scrollRoller->RollFor(self->ownRow_, Framework::ScrollRoller::RollType::Center, false);
        self->rollMe = false;
    };
    items->Wave(static_cast<int>(rows->size()), onEach, onCompleted);
}

void RatingPopup::RememberPortion() {
    countryPortions[country] = portions[CountryTab];
}

void RatingPopup::Page(int32_t delta) {
    int32_t next = portions[tab_] + delta;
    // Only the lower end is checked; a step past the last portion is put right in Fill by the
    // portion the answer reports.
    if (next < 0) return;
    portions[tab_] = next;
    if (tab_ == CountryTab) RememberPortion();
    Reload();
}

void RatingPopup::OnUpButtonClick() {
    Page(-1);
}
void RatingPopup::OnDownButtonClick() {
    Page(1);
}

void RatingPopup::OnNullItemClick(int32_t index) {
    if (index == 0)
        OnUpButtonClick();
    else
        OnDownButtonClick();
}

void RatingPopup::OnTopButtonClick() {
    if (portions[tab_] != 0) {
        portions[tab_] = 0;
        if (tab_ == CountryTab) RememberPortion();
        Reload();
        return;
    }
    // The first portion is already shown, so this only scrolls: an offset of 4 is under
    // kRestOffset and gets a push as a visible reaction, while 35 rolls back to row 0.
    Engine::RectTransform* content = scrollRect ? scrollRect->content.Get() : nullptr;
    if (content && content->anchoredPosition().y < kRestOffset)
        scrollRect->SetVelocity({0, -kTopVelocity});
    else if (scrollRoller)
        scrollRoller->RollFor(0, Framework::ScrollRoller::RollType::Center, false);
}

void RatingPopup::OnMeButtonClick() {
    if (ownRow_ >= 0) {
        if (scrollRoller) scrollRoller->RollFor(ownRow_, Framework::ScrollRoller::RollType::Center, false);
        return;
    }
    // The own row is not in the list shown, so the portion holding it is requested; on the country
    // tab that has to be the player's own country.
    SetCountry(OwnCountry());
    rollMe = true;
    Reload();
}

void RatingPopup::OnRatingItemClick(const Data::RatingLeaderData& leader) {
    // Replaces the upward exit for this closing alone, as OnGet sets it again. Direction and
    // result are set before Close so that it can use them.
    Gear->SetTo(Side::Down);
    Gear->SetResult(Result::Close);
    Gear->Close(true);
    OpenPlayerProfile(world(), ProfileFrom::Rating, leader.playerId);
}

void RatingPopup::ShowDailyAwardsPopup() {
    Framework::Pool* pool = popups_.Get();
    if (auto* awards = pool ? pool->Get<DailyAwardsPopup>("DailyAwards") : nullptr) awards->Init(0, false);
}

}  // namespace Velorin

/*
 * Requests the country boards of a season and turns the answer into a sorted list with the current
 * country marked. Init starts the request through the filler, which calls Fill once the popup is
 * presented. A tap on a row comes back to OnCountryItemClick, which leaves the choice in
 * SelectedCountry and the answer in the gear's result. Callbacks hold the current showing, so they
 * do nothing after it ends.
 */
#include "game/online/countries_popup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/popup_gear.h"
#include "framework/scroll_roller.h"
#include "framework/sprites.h"
#include "game/online/board_filler.h"
#include "game/online/cloud_filler.h"
#include "game/online/country_item.h"
#include "game/online/rating_data.h"

namespace Velorin {

using Result = Framework::PopupGear::Result;

void CountriesPopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (const Framework::Director* d = director.Get()) flags_ = d->Get<Framework::Sprites>("Flags");
}

void CountriesPopup::Init(const std::string& current, int32_t season) {
    country = current;
    cloudFairIndex = season;
    // Starting from the current country keeps SelectedCountry meaningful when the popup closes
    // without a tap.
    SelectedCountry = current;
    if (items) items->Wave(0, {}, {}, true);
    if (!filler) return;
    // The ready function and delay must be in place before the request starts, since its routines
    // read them.
    InitBoardFiller(*filler, *this);
    filler->GetValueAsync({{"cloudFairIndex", std::to_string(season)}});
}

void CountriesPopup::Fill(const std::string& data) {
    Data::ReadReport report;
    auto read = Data::ReadCountries(data, report);
    for (const std::string& skipped : report.skipped)
        Engine::Log::Error("[CountriesPopup] Left out: " + skipped);
    if (!read) Engine::Log::Error("[CountriesPopup] The countries answer is unusable: " + report.error);
    // The row callbacks can run after Fill returns, so they share ownership of the list. An
    // unusable answer gives an empty list and goes on, so the current country can still be shown.
    auto countries = std::make_shared<std::vector<Data::CountryInfo>>(
        read ? std::move(*read) : std::vector<Data::CountryInfo>{});
    if (Data::IsCountryBoard(country) &&
        std::none_of(countries->begin(), countries->end(),
                     [&](const Data::CountryInfo& c) { return c.name == country; }))
        countries->push_back({country, 0});
    // The sort is stable, so boards of equal size keep their order: sizes 5, 9, 5 become 9, 5, 5
    // with the first 5 still ahead.
    std::stable_sort(countries->begin(), countries->end(),
                     [](const Data::CountryInfo& a, const Data::CountryInfo& b) { return a.size > b.size; });
    // Searched only after sorting, which moves the rows. It stays -1 when the current board is not
    // a listed country; then no row is selected and the list does not roll.
    int current = -1;
    for (size_t i = 0; i < countries->size(); ++i)
        if ((*countries)[i].name == country) current = static_cast<int>(i);
    if (!items) return;
    PopupShowing<CountriesPopup> showing(this);
    items->Wave(
        static_cast<int>(countries->size()),
        [showing, countries, current](int index, Framework::Poolable* poolable) {
            CountriesPopup* self = showing.Get();
            auto* row = dynamic_cast<CountryItem*>(poolable);
            if (!self || !row) return;
            row->Init(self->flags_.Get(), (*countries)[index], [showing](const std::string& name) {
                if (CountriesPopup* p = showing.Get()) p->OnCountryItemClick(name);
            });
            row->Select(index == current);
        },
        [showing, current] {
            CountriesPopup* self = showing.Get();
            if (self && current >= 0 && self->scrollRoller)
                self->scrollRoller->RollFor(current, Framework::ScrollRoller::RollType::Center, false);
        });
}

void CountriesPopup::OnCountryItemClick(const std::string& name) {
    // A tap while the popup is leaving must not change the answer already given.
    if (Gear->CurrentStage == Framework::PopupGear::Stage::Unpresenting) return;
    SelectedCountry = name;
    // Agree tells of a changed country, Close of the same one; the result is set before closing so
    // listeners can read it.
    Gear->SetResult(name == country ? Result::Close : Result::Agree);
    Gear->Close(true);
}

}  // namespace Velorin

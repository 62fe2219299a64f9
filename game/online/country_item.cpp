/*
 * Shows one country's board in a row and reports taps with the country's name to the callback
 * given in Init.
 */
#include "game/online/country_item.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "game/screens/player_view.h"

namespace Velorin {

void CountryItem::Awake() {
    Item::Awake();
    if (Framework::Button* b = button.Get())
        b->Clicked.Subscribe(
            [this](Framework::Button*) {
                // Both members are read at the time of the tap, so a row filled again by Init
                // reports its new country.
                if (clicked_) clicked_(info.name);
            },
            this);
}

void CountryItem::Init(Framework::Sprites* flagSet, const Data::CountryInfo& country, Clicked onClicked) {
    info = country;
    clicked_ = std::move(onClicked);
    if (flagImage) flagImage->sprite = PlayerView::FlagOf(flagSet, country.name);
    if (nameLabel) nameLabel->text = country.name;
    if (sizeLabel) sizeLabel->text = std::to_string(country.size);
}

}  // namespace Velorin

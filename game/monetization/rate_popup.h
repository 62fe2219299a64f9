#pragma once
// The game's own rate dialog. Each showing counts in the profile's rateShown; the answer is kept in the
// profile's rateState when the popup returns (agreed: Rated, disagreed: Later, closed: Never; anything
// else, such as the back key, leaves it) and the profile is saved. The rate button opens the game's page
// in the store. Taken from the "Popups" pool as "Rate".
#include "game/popup.h"

namespace Velorin {

class RatePopup : public Popup {
public:
    void OnRateButtonClick();

    void OnGet() override;
    void OnReturn() override;
};

// The store page of the game, when the platform has one.
void OpenStorePage(const Engine::World& world);

}  // namespace Velorin

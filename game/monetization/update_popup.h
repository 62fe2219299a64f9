#pragma once
// Told at start-up that a newer build is needed: the update button opens the game's page in the store.
// Taken from the "Popups" pool as "Update".
#include "game/popup.h"

namespace Velorin {

class UpdatePopup : public Popup {
public:
    void OnUpdateButtonClick();
};

}  // namespace Velorin

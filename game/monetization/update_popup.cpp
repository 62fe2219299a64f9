/*
 * Hands the popup's world to OpenStorePage when the button is clicked.
 */
#include "game/monetization/update_popup.h"

#include "game/monetization/rate_popup.h"

namespace Velorin {

void UpdatePopup::OnUpdateButtonClick() {
    OpenStorePage(world());
}

}  // namespace Velorin

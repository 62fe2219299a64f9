/*
 * Empties the list when the popup is taken and calls Fill on each Presented event until the popup
 * is returned.
 */
#include "game/screens/items_popup.h"

#include "framework/items.h"
#include "framework/popup_gear.h"

namespace Velorin {

void ItemsPopup::OnGet() {
    Popup::OnGet();
    if (Framework::Items* list = items.Get()) list->Wave(0, {}, {}, true);
    if (!Gear) return;
    // Dropping an earlier subscription first keeps Fill from running twice.
    Gear->Presented.UnsubscribeOwner(this);
    Gear->Presented.Subscribe([this](Framework::PopupGear*, Framework::PopupGear::Result) { Fill(); }, this);
}

void ItemsPopup::OnReturn() {
    Popup::OnReturn();
    if (Gear) Gear->Presented.UnsubscribeOwner(this);
}

}  // namespace Velorin

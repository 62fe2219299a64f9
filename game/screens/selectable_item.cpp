/*
 * Follows the button's state changes from Awake to OnDestroy, subscribed with itself as owner so
 * that OnDestroy can drop the handler, which holds a bare this.
 */
#include "game/screens/selectable_item.h"

#include "framework/button.h"

namespace Velorin {

void SelectableItem::Awake() {
    Item::Awake();
    if (Framework::Button* b = button.Get())
        b->StateChanged.Subscribe(
            [this](Framework::Button*, const std::string& previous, const std::string& next, bool) {
                Button_StateChanged(previous, next);
            },
            this);
}

void SelectableItem::OnDestroy() {
    if (Framework::Button* b = button.Get()) b->StateChanged.UnsubscribeOwner(this);
}

void SelectableItem::Button_StateChanged(const std::string& previous, const std::string& next) {
    // A press from another state keeps the flag's last value. The flag is settled before Refresh,
    // so an override can read it.
    if (next == "Pressed") {
        if (previous == "Selected")
            wasSelectedBeforePressed = true;
        else if (previous == "Normal")
            wasSelectedBeforePressed = false;
    }
    Refresh();
}

}  // namespace Velorin

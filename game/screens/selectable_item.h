#pragma once
// The base of list entries that react to a second tap: it remembers whether its button was selected when
// the press began ("Selected" -> "Pressed" sets it, "Normal" -> "Pressed" clears it), so a click can tell
// a first tap from a repeated one, and refreshes its look after every state change of the button.
#include <string>

#include "game/item.h"

namespace Velorin {

class SelectableItem : public Item {
public:
    bool wasSelectedBeforePressed = false;

    // The entry's own look, drawn again after the button changed its state.
    virtual void Refresh() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Button_StateChanged(const std::string& previous, const std::string& next);
};

}  // namespace Velorin

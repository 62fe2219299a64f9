/*
 * Plays a list entry's entrance and shows its selected state: Awake fills the references left
 * unset, Wave starts the jelly and the blink side by side, and OnReturn hides the blink object.
 */
#include "game/item.h"

#include "engine/game_object.h"
#include "framework/button.h"

namespace Velorin {

void Item::Awake() {
    RichPoolable::Awake();
    if (!button) button = GetComponent<Framework::Button>();
    // An object without children leaves blinkGo null, and Wave and OnReturn then skip the blink.
    if (!blinkGo)
        if (Engine::Transform* first = transform().GetChild(0)) blinkGo = &first->gameObject();
}

void Item::Wave() {
    if (waveConfig.jellify && button) StartRoutine(Jelly_Routine());
    if (waveConfig.blink && blinkGo) StartRoutine(Blink_Routine());
}

// A blink cut short by the return must not show on the next use.
void Item::OnReturn() {
    RichPoolable::OnReturn();
    if (waveConfig.blink && blinkGo) blinkGo->SetActive(false);
}

void Item::Select(bool selected) {
    Framework::Button* b = button.Get();
    if (!b) return;
    b->Selected = selected;
    b->SetState(selected ? "Selected" : "Normal");
}

Engine::Routine Item::Jelly_Routine() {
    co_await Engine::NextFrame{};
    // Tested again after the wait, as the button may have gone in that frame.
    if (button) button->Jellify(1);
}

Engine::Routine Item::Blink_Routine() {
    blinkGo->SetActive(true);
    // The default 0.05 s is about three frames at 60 fps.
    co_await Engine::RealSeconds{waveConfig.blinkDuration};
    blinkGo->SetActive(false);
}

}  // namespace Velorin

/*
 * Switches the parts of one rating between hidden, waiting, answered and failed. Each look sets
 * the spinner, place, "up" sign and failure sign it depends on, so the looks can follow one
 * another in any order. No separate state is kept: the failure sign's own active flag is what
 * Faulted reports.
 */
#include "game/screens/victory_rating.h"

#include <cstdint>

#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "framework/ribbon.h"
#include "game/screens/victory_result.h"

namespace Velorin {
namespace {

void Show(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Passes a missing label on as null, which Show ignores.
Engine::GameObject* ObjectOf(Engine::Label* label) {
    return label ? &label->gameObject() : nullptr;
}

}  // namespace

void VictoryRating::Hide() {
    if (button) button->gameObject().SetActive(false);
    Show(upGo, false);
}

void VictoryRating::Wait() {
    if (button) button->gameObject().SetActive(true);
    Show(spinnerGo, true);
    Show(upGo, false);
    Show(faultGo, false);
    if (placeLabel) {
        placeLabel->SetText("0000000000");
        // Measured while shown, so the ribbon keeps its width once the label hides.
        Show(ObjectOf(placeLabel), true);
        if (ribbon) ribbon->Fit(true);
    }
    Show(ObjectOf(placeLabel), false);
}

// From place 12 to place 7 the label reads "#7" and the "up" sign 5. Without a rise the sign is
// hidden, so its old text can stay.
void VictoryRating::Answer(int32_t prevPlace, int32_t newPlace) {
    if (button) button->Jellify(1);
    Show(spinnerGo, false);
    Show(faultGo, false);
    const PlaceShown shown = ShowPlace(prevPlace, newPlace);
    if (placeLabel) placeLabel->SetText(shown.text);
    Show(ObjectOf(placeLabel), true);
    if (upLabel && shown.up > 0) upLabel->SetText(std::to_string(shown.up));
    Show(upGo, shown.up > 0);
    Refit();
}

void VictoryRating::Fault() {
    Show(spinnerGo, false);
    Show(ObjectOf(placeLabel), false);
    Show(upGo, false);
    Show(faultGo, true);
    Refit();
}

// Without a failure sign a rating never counts as failed, so a click on it cannot retry.
bool VictoryRating::Faulted() const {
    return faultGo && faultGo->activeSelf();
}

void VictoryRating::Refit() {
    if (ribbon) ribbon->Fit(true);
}

}  // namespace Velorin

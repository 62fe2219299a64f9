/*
 * Turns a "yes" into a call of DeletePlayer and brings the popup back when DeletePlayerFailed is
 * raised. Both paths go through SetWaiting, which keeps the deleting flag, the buttons, the
 * message and the spinner in step.
 */
#include "game/screens/delete_profile_popup.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/button.h"
#include "framework/localize.h"
#include "game/progress/player.h"

namespace Velorin {

void DeleteProfilePopup::OnGet() {
    Popup::OnGet();
    SetWaiting(false);
    if (messageLocalize) messageLocalize->SetTerm("DeleteProfile/Message");
    if (Player* p = player.Get())
        p->DeletePlayerFailed.Subscribe(
            [this](const std::string& why) {
                Engine::Log::Warning("[DeleteProfilePopup] The player was not deleted: " + why);
                SetWaiting(false);
                if (messageLocalize) messageLocalize->SetTerm("DeleteProfile/Failed");
            },
            this);
}

void DeleteProfilePopup::OnReturn() {
    Popup::OnReturn();
    if (Player* p = player.Get()) p->DeletePlayerFailed.UnsubscribeOwner(this);
    deleting = false;
}

void DeleteProfilePopup::SetWaiting(bool waiting) {
    deleting = waiting;
    for (Framework::Button* b : {behindButton, closeButton, noButton, yesButton})
        if (b) b->SetInteractable(!waiting);
    if (messageLocalize) messageLocalize->gameObject().SetActive(!waiting);
    if (spinnerGo) spinnerGo->SetActive(waiting);
}

void DeleteProfilePopup::OnYesButtonClick() {
    Player* p = player.Get();
    // The flag drops a second "yes" while a deletion is under way. Waiting starts before
    // DeletePlayer, so a failure raised within that call still leaves the buttons on.
    if (deleting || !p) return;
    Engine::Log::Info("[DeleteProfilePopup] Deleting the player");
    SetWaiting(true);
    p->DeletePlayer();
}

}  // namespace Velorin

#pragma once
// The confirmation of the deletion of the player: "yes" deletes the player online, the account and the
// local profile, and the game quits; while that goes on the buttons wait behind a spinner, and when it
// fails they come back with the reason said.
//
// Lifecycle:
//   1. OnGet    all four buttons on, the message shown, the spinner hidden; hears the player's failures
//   2. OnReturn stops hearing them
#include "game/popup.h"

namespace Engine {
class GameObject;
}
namespace Framework {
class Button;
class Localize;
}  // namespace Framework

namespace Velorin {

class DeleteProfilePopup : public Popup {
public:
    // Template data: parts of the popup's own tree.
    Framework::Localize* messageLocalize = nullptr;
    Engine::GameObject* spinnerGo = nullptr;
    Framework::Button* behindButton = nullptr;
    Framework::Button* closeButton = nullptr;
    Framework::Button* noButton = nullptr;
    Framework::Button* yesButton = nullptr;

    bool deleting = false;

    void OnYesButtonClick();

    void OnGet() override;
    void OnReturn() override;

private:
    void SetWaiting(bool waiting);
};

}  // namespace Velorin

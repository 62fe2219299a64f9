#pragma once
// Chooses the player's avatar: one cell per sprite of the "Avatars" set, named 1, 2, 3, ...; the current
// avatar's cell selected and centred. Closing with Agree sets the selected one (and saves).
//
// Lifecycle:
//   1. OnGet   logs "OpenAvatarsPopup"; the cells, the current one selected; listens to its gear's Closed
//   2. Init    whether the nickname popup that led here could be closed (it comes back as it was)
//   3. Closed  Agree: the avatar set and the profile saved
#include "engine/handle.h"
#include "game/screens/choice_popup.h"

namespace Framework {
class Sprites;
}

namespace Velorin {

class AvatarsPopup : public ChoicePopup {
public:
    Engine::Handle<Framework::Sprites> avatars;
    bool canCloseNickname = true;

    void Init(bool canCloseNicknamePopup) { canCloseNickname = canCloseNicknamePopup; }
    bool IsCanCloseNickname() const { return canCloseNickname; }

    void InjectDependencies() override;
    void OnGet() override;
};

}  // namespace Velorin

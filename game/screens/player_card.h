#pragma once
// The player's own card on the main screen: the player's view with the level bar in the rank's colour. A
// tap opens the player's own profile.
//
// Lifecycle:
//   1. Awake              the exclamation mark hidden
//   2. InjectDependencies the shared references and the sprite sets "Avatars", "Flags", "Offers"
//   3. OnEnable           follows the player's avatar, country and nickname and the language, drawn again
//                         at every change; OnDisable stops
//   4. OnEnabledInStage   drawn
#include <vector>

#include "engine/color.h"
#include "engine/handle.h"
#include "game/rich_notified.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Velorin {

class PlayerView;

class PlayerCard : public RichNotified {
public:
    // Template data: parts of the card's own tree.
    PlayerView* playerView = nullptr;
    std::vector<Engine::Color> ranksColors;
    Engine::Image* levelUpFill = nullptr;
    Engine::Image* levelUpBack = nullptr;  // keeps its own alpha
    Engine::GameObject* exclamationGo = nullptr;

    void Refresh();
    // Logs "ViewSelf" and opens the own profile.
    void OnButtonClick();

    void InjectDependencies() override;
    void OnEnabledInStage() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(bool on);
};

}  // namespace Velorin

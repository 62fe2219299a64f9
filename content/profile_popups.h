#pragma once
// The popups of the player's profile and of the settings, in the "Popups" pool: "Player", "Nickname",
// "Avatars", "Languages", "Pause", "Settings" and "DeleteProfile"; their cells ("Prefabs/Profile/...");
// and the player's own card for the main screen.
#include <span>

namespace Engine {
class RectTransform;
class World;
}  // namespace Engine
namespace Velorin {
class PlayerCard;
}

namespace Content {

// Registers the popups' templates under "Prefabs/Popups/<name>" and their cells'.
void RegisterProfilePopupTemplates(Engine::World& world);
// The pool families of those popups (each registered as "Prefabs/Popups/<name>").
std::span<const char* const> ProfilePopupNames();
// The player's card (its view, the level bar; a tap opens the profile) under parent, centred there.
Velorin::PlayerCard* AddPlayerCard(Engine::RectTransform& parent);

}  // namespace Content

#pragma once
// The popups of the start-up: their templates ("Prefabs/Popups/<name>") and the pool "Popups" of the
// director's "System" scene, a canvas of its own over the game and under the curtain.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

// Registers "NoServerConnection", "Update" and "GDPRCompliance", the board popups (board_popups.h), the
// monetization popups (monetization_popups.h) and the profile's and settings' popups (profile_popups.h).
void RegisterPopupTemplates(Engine::World& world);
// Makes the object the popups' canvas and pool, with one instance of every registered popup.
void BuildPopupsPool(Engine::GameObject& root);

}  // namespace Content

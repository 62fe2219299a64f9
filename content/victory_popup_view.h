#pragma once
// The result popup "Victory" (game/screens/victory_popup.h) in the game's look: its bubbles from top to
// bottom (the record, the run's plasma and time, the three ratings or the nickname's invitation, the gems
// with the advert's multiplier, the bars to the next map and the next level, the continue button).
namespace Engine {
class World;
}

namespace Content {

// Registers "Prefabs/Popups/Victory".
void RegisterVictoryPopup(Engine::World& world);
inline constexpr const char* kVictoryPopupName = "Victory";

}  // namespace Content

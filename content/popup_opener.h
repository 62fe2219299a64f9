#pragma once
// Opens a popup of the "Popups" pool by its name as the game's own screens open it: the "Player" popup
// shows the player's own profile, the "Rating" popup the global board at the player's place, the
// "BuyOffer" popup the first skin on sale the player does not own; any other is taken from the pool as
// it is.
#include <string>

namespace Engine {
class World;
}

namespace Content {

// False (with an error line) when the popup could not be taken.
bool OpenPopup(Engine::World& world, const std::string& name);

}  // namespace Content

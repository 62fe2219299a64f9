#pragma once
// The named sprite sets of the "System" scene ("Avatars", "Flags", "Icons", "Languages", "Offers",
// "Planets"), filled from the procedural art and found through the director by those names.
#include <string_view>

namespace Engine {
class GameObject;
}

namespace Content {

// Gives root the Sprites of that set: avatars named 1, 2, 3, ...; flags by country code; icons, planets
// and offers (by id) under their own names; languages by the names the localization gives them.
void BuildSpriteSet(Engine::GameObject& root, std::string_view name);

}  // namespace Content

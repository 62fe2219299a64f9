#pragma once
// The text of a term in the world's current language: what a screen shows for it.
#include <string>

namespace Engine {
class World;
}

namespace Velorin {

// The term's text; the term itself without a localization or a text (the localization says so).
std::string Translate(const Engine::World& world, const std::string& term);

}  // namespace Velorin

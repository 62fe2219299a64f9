#pragma once
// The material every plasma particle of one game draws with (the belts' and the bunches'): the in-game
// screen raises its "_Glow" in map mode, so the plasma stands out of the pulled-back view.
#include <memory>

namespace Engine {
class Material;
class World;
}  // namespace Engine

namespace Content {

// This game's plasma material, made on first ask (on a hidden object of its own that lives with the world).
std::shared_ptr<Engine::Material> PlasmaMaterial(Engine::World& world);

}  // namespace Content

#pragma once
// The ultas at work around a rocket that stands still: the shield, the cannon firing at asteroids ahead,
// the reaper pulling plasma in, the shock wave, slow motion and the super reaper, over and over. The run
// controller's own ulta code drives them; only the rocket's run and the rocks are staged.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildUltasScene(Engine::World& world);

}  // namespace Content

#pragma once
// The skins: a development scene that lines up every skin the rocket can wear, each with a trail behind
// it, the odd ones burning forsage, over the space background; for looking at them side by side.
namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildSkinsScene(Engine::World& world);

}  // namespace Content

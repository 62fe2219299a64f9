#pragma once
// The world viewer (`velorin --scene world`): the mission map alive under the real run controller, with
// a scripted stand-in for the rocket that flies round the planets at a changing speed. Its belts turn,
// bunches appear, the nine rains fall round it, the UFO hunts it and fires, and the action camera follows
// it, pulling back with speed and shaking on hits. Keys 1 to 9 lay out that layout, N the next one, M the
// map overview.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

// shuffle: the layout to start with (-1: the first). Null, with a log line, without a readable balance.
Engine::GameObject* BuildWorldScene(Engine::World& world, int shuffle);

}  // namespace Content

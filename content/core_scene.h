#pragma once
// The "Core" scene's run: the object "Core" carries the run controller with its run pool, the map (the
// stand-in map until the designed ones come), the rocket, the UFO, the action camera and the objects
// that follow the rocket.
namespace Engine {
class GameObject;
}

namespace Content {

// Builds the run on go. The run templates must be registered (RegisterRunTemplates).
void BuildCore(Engine::GameObject& go);

}  // namespace Content

#pragma once
// The "Core" scene's run: the object "Core" carries the run controller, the mission map (whose world pool
// is the run pool, with the run's and the ultas' effects added), the rocket with its reaper, the ulta
// field, the cannon range and the two decorations, the action camera and the objects that follow the
// rocket.
namespace Engine {
class GameObject;
}

namespace Content {

// Builds the run on go (inactive, as the director keeps its templates). The run templates must be
// registered (RegisterRunTemplates); the map registers its own.
void BuildCore(Engine::GameObject& go);

}  // namespace Content

#pragma once
// A small mission map to fly until the designed maps come: four planets with plasma and asteroid belts,
// the play area, the start zones, the target point, the circle for new bunches, the nine rains and the
// NavMesh that moves the UFO around the planets. No layouts: the map stays as it is built.
namespace Engine {
class GameObject;
}
namespace Framework {
class Pool;
}
namespace Velorin {
class Core;
}

namespace Content {

// Builds the map on go (the mission's object) for the run controller: its rains and the UFO's agent are
// handed to core, the rains take their effects from the run pool.
void BuildStandInMap(Engine::GameObject& go, Velorin::Core& core, Framework::Pool& runPool);

}  // namespace Content

#pragma once
// The "Core" scene's in-game screen: the object "CoreUI" carries the screen (game/screens/core_ui.h) on a
// canvas of its own: the run's controls in two multi-touch panels along the bottom (mirrored for the
// other hand), the score bar, timer, pause, map and rocket-HUD buttons along the top, the message column,
// the edge arrows, the rocket HUD with its widgets and badges, and the tutorial hand.
namespace Engine {
class GameObject;
}

namespace Content {

// Builds the screen on go (inactive, as the director keeps its templates).
void BuildCoreUI(Engine::GameObject& go);

}  // namespace Content

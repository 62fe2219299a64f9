#pragma once
// The mission map, built by code: the "Sun", the black hole "Gargantua" and eight planets ("Planet 1" ...
// "Planet 8"), each with its disc, proximity ring, belts of plasma, asteroids or fuel and its field; the
// capsule play area with its red field; the start zones; the target point "To"; the circle new bunches
// appear in; the background ("Space": a backdrop, two tinted nebula layers and two star layers); the
// NavMesh with an obstacle per body, the UFO's agent and the layouts shipped in assets/Shuffles; the nine
// rains with their pools; the UFO; and the world pool (bunches, bullets, the world's effects).
//
// The map's objects are found where the world's parts look for them: the Mission on the returned object
// finds its area, space, bodies and rains among its descendants; the world pool is its first child; the
// rains find the Core and the Mission among their parents.
#include <array>
#include <cstddef>
#include <string_view>

namespace Engine {
class GameObject;
}
namespace Velorin {
class ActionCamera;
class MeteorRain;
namespace Data {
struct BalanceData;
struct RainData;
}  // namespace Data
}  // namespace Velorin

namespace Content {

// Builds the map under parent (the run's Core object, so that the rains and the UFO find the Core among
// their parents) and returns the object holding the Mission. Registers the templates it uses when they are
// not registered yet. The map's navigation object ("Navigation") and the UFO start inactive: the run
// activates them when the UFO first comes.
Engine::GameObject* BuildMissionMap(Engine::GameObject& parent);

// The game camera with the map's tuning (heights, steps, follow curves, shakes), under parent (the Core
// object), tagged "MainCamera". Returns the ActionCamera.
Velorin::ActionCamera* BuildActionCamera(Engine::GameObject& parent);

// The plasma of every belt of the map: what Mission::GetMaxScore gives.
int MissionMapPlasma();
// How many layouts of ordinary play the map ships (assets/Shuffles/Shuffle_0.json ...).
int MissionMapLayoutCount();

// The nine rains in the order of the balance's records: lightning, meteor, comet, then the kits bullet,
// shield, shockwave, forsage, slowMotion, med.
constexpr size_t kMissionRainCount = 9;
// The rains of a map built by BuildMissionMap, in that order (null where one is missing).
std::array<Velorin::MeteorRain*, kMissionRainCount> MissionRains(Engine::GameObject& map);
// The balance record of rain index (null when the balance lacks it).
const Velorin::Data::RainData* MissionRainData(const Velorin::Data::BalanceData& balance, size_t index);

}  // namespace Content

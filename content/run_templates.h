#pragma once
// What a run is made of: the rocket with a skin for every skin offer and a trail for every trail offer,
// the UFO, and the run pool's families (explosions, plasma effects, paralysis, the sky's lightning, plasma
// and syringe bunches, bullets), each a template under "Prefabs/Run/<name>", "Prefabs/Skins/Skin_<n>" or
// "Prefabs/Trails/Trail_<n>". Pictures come from the "Ships", "Icons" and "UI" sprite sets, sounds from
// Content::Sounds.
#include <span>
#include <string_view>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Velorin {
class Rocket;
class Ufo;
}  // namespace Velorin

namespace Content {

// Skins ("Skin_1" for offer 21 ...) and trails ("Trail_1" for offer 1 ...) the rocket can wear.
constexpr int kSkinCount = 8;
constexpr int kTrailCount = 4;

void RegisterRunTemplates(Engine::World& world);
// The names of the run pool's families.
std::span<const std::string_view> RunPoolFamilies();
// Makes root the run pool with one family per run template. The templates must be registered.
void BuildRunPool(Engine::GameObject& root);
// Makes go the rocket: its skins and trails pools, smoke, sparks, glow and guns.
Velorin::Rocket* BuildRocket(Engine::GameObject& go);
// Makes go the UFO: picture, trigger, smoke, sparks and its appearance trail.
Velorin::Ufo* BuildUfo(Engine::GameObject& go);

}  // namespace Content

#pragma once
// What a run adds to the mission map: the rocket with a skin for every skin offer and a trail for every
// trail offer, and the effects the run controller takes by name (its death, plasma, hits, paralysis, the
// sky's lightning), each a template under "Prefabs/Run/<name>", "Prefabs/Skins/Skin_<n>" or
// "Prefabs/Trails/Trail_<n>". Pictures come from the "Ships" and "UI" sprite sets, sounds from
// Content::Sounds. The map's world pool holds the rest (bunches, bullets, the world's effects).
namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Framework {
class Pool;
}
namespace Velorin {
class Rocket;
}

namespace Content {

// Skins ("Skin_1" for offer 21 ...) and trails ("Trail_1" for offer 1 ...) the rocket can wear.
constexpr int kSkinCount = 8;
constexpr int kTrailCount = 4;

void RegisterRunTemplates(Engine::World& world);
// Adds a family per run effect to the run pool, before the pool wakes. The templates must be registered.
void AddRunFamilies(Framework::Pool& pool);
// Makes go the rocket: its skins and trails pools, smoke, sparks, glow and guns.
Velorin::Rocket* BuildRocket(Engine::GameObject& go);

}  // namespace Content

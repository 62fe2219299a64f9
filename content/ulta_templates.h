#pragma once
// The ultas' templates: the effects the run takes from its own pool (the shield, the shock wave, the
// cannon and its flash, slow motion, the super reaper's blasts and what each of them leaves where it
// destroys something; the cannon's bullets are the world pool's) under "Prefabs/Ultas/<name>"; the
// reaper's pulls and the cannon's aim
// marks; and builders of the ulta parts a run scene holds: the ulta field, the cannon range, the reaper
// and the two decorations. Sizes are for a skin of scale factor 1 (a picture 3.8 high): the run scales
// what sits on the rocket by the equipped skin's factor.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Framework {
class Pool;
}

namespace Content {

// Registers every ulta template (also done by RegisterEffectTemplates).
void RegisterUltaTemplates(Engine::World& world);
// Gives a run pool (the world pool of BuildWorldPool) its ulta families. The templates must be registered.
void AddUltaFamilies(Framework::Pool& runPool);

// The parts, built on an inactive object that is then activated by its owner.
void BuildUltaField(Engine::GameObject& go);
// The cannon range with the pool of its marks ("Aim") below it.
void BuildCannonRange(Engine::GameObject& go);
// The reaper with the pool of its pulls ("Reaper", "SyringeReaper") below it; put it on the rocket.
void BuildReaper(Engine::GameObject& go);
void BuildShieldDecoration(Engine::GameObject& go);
void BuildCannonDecoration(Engine::GameObject& go);

}  // namespace Content

#pragma once
// The families of the "Effects" pool: world effects got by name ("Explosion", "PickUp", "Sparks", "GemHighlight").
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

// Registers the effect templates under "Prefabs/Effects/<name>".
void RegisterEffectTemplates(Engine::World& world);
// Makes root the "Effects" pool with one family per registered effect template.
void BuildEffectsPool(Engine::GameObject& root);

}  // namespace Content

#pragma once
// The pooled objects of a mission map, one template each: the plasma and syringe bunches
// ("Prefabs/World/PlasmaBunch", ".../SyringeBunch"), the rocket's and the UFO's bullets (".../Bullet",
// ".../UfoBullet"), and the world's effects under "Prefabs/Effects/<name>": the mine's blast
// ("MineExplosion", which catches what it touches), the UFO's muzzle flash ("UfoBulletShoot"), the comet's
// and the lightning's ends ("CometExplosion", "LightningSparks"). Also the belts' particles, built in place.
namespace Engine {
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace Content {

enum class ParticleKind { Plasma, Asteroid, Fuel, Syringe };

// Registers the world's templates (and the rains' and effects' ones they rely on); registering again
// replaces them.
void RegisterWorldTemplates(Engine::World& world);
// Makes root the world pool of a run: its bunches, bullets and every effect the world's objects show, by
// the names the run and the objects ask for. The templates must be registered.
void BuildWorldPool(Engine::GameObject& root);

// One particle of that kind, size world units across, built inactive under parent at its local position
// (x, y); its collider is half its size.
Engine::GameObject* MakeParticle(Engine::World& world, ParticleKind kind, Engine::Transform& parent, float x, float y,
                                 float size);

}  // namespace Content

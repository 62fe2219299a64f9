#pragma once
// The objects of the rains, one template per kind under "Prefabs/Meteors/<kind name>" ("Comet",
// "ShieldKit"), built the way Meteor expects them: a picture, a circle trigger, a trail (and trail
// particles for comets and meteors), a first child for decorations (a kit's halo, a mine's countdown on a
// world-space canvas); and the kits' glow under "Prefabs/Effects/KitGlow".
#include <string>

#include "game/world/meteor_kind.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Framework {
class Pool;
}

namespace Content {

void RegisterMeteorTemplates(Engine::World& world);
// Adds a family of objects of that kind to a rain's pool (count instances, growing on demand).
void AddRainFamily(Framework::Pool& pool, const std::string& family, Velorin::MeteorKind kind, int count);
// Makes root the pool of a rain of that kind: its family "Meteor" (the name a rain without names draws)
// of count instances that grows on demand. The templates must be registered.
void BuildRainPool(Engine::GameObject& root, Velorin::MeteorKind kind, int count);

}  // namespace Content

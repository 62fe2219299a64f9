#pragma once
// The objects of the rains, one template per kind under "Prefabs/Meteors/<kind name>" ("Comet",
// "ShieldKit"), built the way Meteor expects them: a picture, a circle trigger, a trail (and trail
// particles for comets), a first child for decorations, a countdown on mines; and the kits' glow under
// "Prefabs/Effects/KitGlow". Pictures are tinted placeholders until the mission scene's art comes.
#include "game/world/meteor_kind.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

void RegisterMeteorTemplates(Engine::World& world);
// Makes root the pool of a rain of that kind: its family "Meteor" (the name a rain without names draws)
// of count instances that grows on demand. The templates must be registered.
void BuildRainPool(Engine::GameObject& root, Velorin::MeteorKind kind, int count);

}  // namespace Content

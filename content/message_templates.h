#pragma once
// The families of the "Messages" pool: the short texts of a run, got by name and handed to a column.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Framework {
class Pool;
}

namespace Content {

// Registers the message templates under "Prefabs/Messages/<name>".
void RegisterMessageTemplates(Engine::World& world);
// Makes root the "Messages" pool with one family per registered message template.
void BuildMessagesPool(Engine::GameObject& root);
// Adds the in-game screen's messages (damage, healing, charges, not-charged signs...) to its own pool.
void AddHudMessageFamilies(Framework::Pool& pool);

}  // namespace Content

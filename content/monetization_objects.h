#pragma once
// The monetization objects of the "System" scene: the "Purchaser", the "Advertiser" with its full-screen
// blocker, the "Reminder" and the "StorePrompts" (the review prompt and the update check).
namespace Engine {
class GameObject;
}

namespace Content {

void BuildPurchaser(Engine::GameObject& go);
void BuildAdvertiser(Engine::GameObject& go);
void BuildReminder(Engine::GameObject& go);
void BuildStorePrompts(Engine::GameObject& go);

}  // namespace Content

#pragma once
// The start-up scene: App, Build, Director and Curtain, and the templates of the director's scenes.
#include <filesystem>
#include <string>

namespace Engine {
class World;
class GameObject;
}  // namespace Engine
namespace Velorin {
class Crypto;
}

namespace Content {

// Makes sure the world's resources hold the shipped, enciphered balance: the asset of an installed game
// under the asset root, or, in a source tree, the readable balance/balance.json enciphered here. False,
// with the reason in error, when there is neither or it is not a balance tree.
bool RegisterShippedAssets(Engine::World& world, const Velorin::Crypto& crypto, std::string& error);

// Registers the templates of the "System" and "Core" scenes (and of the families of their pools) with the
// world's resources.
void RegisterSceneTemplates(Engine::World& world);

// Builds and activates the start-up scene. buildSettingsText is the text of config/build.json; the shipped
// data is read under the world's asset root. Returns the scene's root, or null with the reason in error
// when the build settings (crypto key and iv included) or the shipped balance are unusable.
Engine::GameObject* BuildStartupScene(Engine::World& world, const std::string& buildSettingsText, std::string& error);

}  // namespace Content

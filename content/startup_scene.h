#pragma once
// The start-up scene: App, Build, Director and Curtain, and the templates of the director's scenes.
#include <filesystem>
#include <string>

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Content {

// Registers the text assets the build makes (the enciphered balance) with the world's resources.
void RegisterShippedAssets(Engine::World& world);

// Registers the templates of the "System" and "Core" scenes (and of the families of their pools) with the
// world's resources.
void RegisterSceneTemplates(Engine::World& world);

// Builds and activates the start-up scene. buildSettingsText is the text of config/build.json. Returns the
// scene's root, or null with the reason in error when the build settings (crypto key and iv included) are
// unusable.
Engine::GameObject* BuildStartupScene(Engine::World& world, const std::string& buildSettingsText, std::string& error);

}  // namespace Content

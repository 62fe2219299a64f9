#pragma once
// Development scenes: small worlds that `velorin --scene NAME` starts instead of the game, each showing
// one part of it alive. Adding one is one entry in the table of dev_scenes.cpp.
#include <span>
#include <string>
#include <string_view>

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Content {

// What the command line tells a scene.
struct DevSceneOptions {
    int shuffle = -1;  // the map layout to start with; -1: the scene's own choice
};

struct DevScene {
    const char* name;
    // Builds the scene into the world; null (with a log line) when it cannot.
    Engine::GameObject* (*build)(Engine::World& world, const DevSceneOptions& options);
};

std::span<const DevScene> DevScenes();
// The scene of that name, or null.
const DevScene* FindDevScene(std::string_view name);
// Their names, comma-separated, for messages and help.
std::string DevSceneNames();

}  // namespace Content

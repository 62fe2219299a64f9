#include "content/startup_scene.h"

#include <fstream>
#include <iterator>

#include "content/curtain_view.h"
#include "content/effect_templates.h"
#include "content/message_templates.h"
#include "content/popups.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/app.h"
#include "game/progress/balance.h"
#include "game/progress/crypto.h"

namespace Content {
namespace {

using Framework::Director;

// Objects of the game that the director's scenes hold, by scene; each is found by its name.
const char* const kSystemObjects[] = {"Balance", "Player",  "Purchaser", "FacebookData", "Popups",
                                      "Effects", "Messages", "Avatars",  "Flags",        "Icons",
                                      "Languages", "Offers", "Planets"};
const char* const kCoreObjects[] = {"Game", "Core", "CoreUI"};

void ConfigureDirector(Director& director) {
    director.path = "Prefabs";
    director.parentsConfigs = {{"World", "../World"}, {"UI", "../UI"}};
    Director::SceneConfig system{"System", "System", {}, {}};
    for (const char* name : kSystemObjects) system.prefabsConfigs.push_back({name, "", "Self", false});
    Director::SceneConfig core{"Core", "Core", {}, {}};
    core.prefabsConfigs.push_back({"Game", "", "\"World\"", false});
    core.prefabsConfigs.push_back({"Core", "", "\"World\"", false});
    core.prefabsConfigs.push_back({"CoreUI", "", "\"UI\"", false});
    director.scenesConfigs = {system, core};
}

// What each object of the "System" scene carries; objects not listed are still empty.
std::function<void(Engine::GameObject&)> SystemObjectBuilder(const std::string& name) {
    if (name == "Balance") return [](Engine::GameObject& root) { root.AddComponent<Velorin::Balance>(); };
    if (name == "Effects") return BuildEffectsPool;
    if (name == "Messages") return BuildMessagesPool;
    if (name == "Popups") return BuildPopupsPool;
    return {};
}

}  // namespace

void RegisterShippedAssets(Engine::World& world) {
    // The build enciphers assets/balance/balance.json into the build tree; it is not a file of the asset root.
    std::ifstream in(VELORIN_SHIPPED_BALANCE, std::ios::binary);
    if (!in) {
        Engine::Log::Error(std::string("[App] The shipped balance \"") + VELORIN_SHIPPED_BALANCE + "\" is missing");
        return;
    }
    world.resources().RegisterText(Velorin::Balance::kShippedAsset,
                                   std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void RegisterSceneTemplates(Engine::World& world) {
    RegisterEffectTemplates(world);
    RegisterMessageTemplates(world);
    RegisterPopupTemplates(world);
    // Scene templates are stored inactive: the director injects dependencies before their hooks run.
    for (const char* name : kSystemObjects)
        world.resources().Register(std::string("Prefabs/System/") + name,
                                   Engine::Template{name, false, SystemObjectBuilder(name)});
    for (const char* name : kCoreObjects)
        world.resources().Register(std::string("Prefabs/Core/") + name, Engine::Template{name, false, {}});
}

Engine::GameObject* BuildStartupScene(Engine::World& world, const std::string& buildSettingsText, std::string& error) {
    Engine::GameObject* root = world.CreateObject("Main", nullptr, false);
    Engine::Transform* parent = &root->transform();
    auto* build = world.CreateObject("Build", parent)->AddComponent<Build>();
    if (!build->LoadSettings(buildSettingsText, error) || !Velorin::Crypto::FromBuild(*build, error)) {
        world.Destroy(root);
        return nullptr;
    }
    world.CreateObject("World", parent);
    world.CreateObject("UI", parent);
    world.CreateObject("App", parent)->AddComponent<Velorin::App>();
    ConfigureDirector(*world.CreateObject("Director", parent)->AddComponent<Director>());
    BuildCurtainView(*world.CreateObject("Curtain", parent)->AddComponent<Framework::Curtain>());
    RegisterShippedAssets(world);
    RegisterSceneTemplates(world);
    root->SetActive(true);
    return root;
}

}  // namespace Content

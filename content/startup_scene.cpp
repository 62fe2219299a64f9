#include "content/startup_scene.h"

#include "content/curtain_view.h"
#include "content/effect_templates.h"
#include "content/message_templates.h"
#include "content/popups.h"
#include "content/sprite_sets.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/app.h"
#include "game/progress/balance.h"
#include "game/progress/crypto.h"
#include "game/progress/player.h"

namespace Content {
namespace {

using Engine::Quoted;
using Framework::Director;

// Objects of the game that the director's scenes hold, by scene; each is found by its name.
const char* const kSystemObjects[] = {"Balance", "Player",  "Purchaser", "FacebookData", "Popups",
                                      "Effects", "Messages", "Avatars",  "Flags",        "Icons",
                                      "Languages", "Offers", "Planets"};
const char* const kCoreObjects[] = {"Game", "Core", "CoreUI"};
// The readable source of the shipped balance, found in a source tree.
constexpr const char* kReadableBalance = "balance/balance.json";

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
    if (name == "Player") return [](Engine::GameObject& root) { root.AddComponent<Velorin::Player>(); };
    if (name == "Effects") return BuildEffectsPool;
    if (name == "Messages") return BuildMessagesPool;
    if (name == "Popups") return BuildPopupsPool;
    if (IsSpriteSet(name)) return [name](Engine::GameObject& root) { BuildSpriteSet(root, name); };
    return {};
}

}  // namespace

bool RegisterShippedAssets(Engine::World& world, const Velorin::Crypto& crypto, std::string& error) {
    Engine::Resources& resources = world.resources();
    const std::string asset = Velorin::Balance::kShippedAsset;
    std::optional<std::string> sealed = resources.LoadText(asset);
    if (!sealed) {
        // A source tree holds only the readable balance: encipher it here, as the build does for a package.
        std::optional<std::string> readable = resources.LoadText(kReadableBalance);
        if (!readable) {
            error = "the shipped balance " + Quoted(asset) + " is missing under " + Quoted(resources.assetRoot().string());
            return false;
        }
        sealed = crypto.AESEncryption(*readable);
        if (!sealed) {
            error = "the balance " + Quoted(kReadableBalance) + " cannot be enciphered";
            return false;
        }
        resources.RegisterText(asset, *sealed);
    }
    // The game cannot be played without a tree: refuse one that is not, as the build does.
    std::optional<std::string> text = crypto.AESDecryption(*sealed);
    Velorin::Data::BalanceData tree;
    std::string why;
    if (!text) why = "it cannot be deciphered with this build's key";
    else if (!Velorin::Data::FromJson(*text, tree, why)) why = "it is not a balance tree: " + why;
    if (why.empty()) return true;
    error = "the shipped balance under " + Quoted(resources.assetRoot().string()) + " is unusable: " + why;
    return false;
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
    std::optional<Velorin::Crypto> crypto;
    if (build->LoadSettings(buildSettingsText, error)) crypto = Velorin::Crypto::FromBuild(*build, error);
    if (!crypto) {
        world.Destroy(root);
        return nullptr;
    }
    world.CreateObject("World", parent);
    world.CreateObject("UI", parent);
    world.CreateObject("App", parent)->AddComponent<Velorin::App>();
    ConfigureDirector(*world.CreateObject("Director", parent)->AddComponent<Director>());
    BuildCurtainView(*world.CreateObject("Curtain", parent)->AddComponent<Framework::Curtain>());
    if (!RegisterShippedAssets(world, *crypto, error)) {
        world.Destroy(root);
        return nullptr;
    }
    RegisterSceneTemplates(world);
    root->SetActive(true);
    return root;
}

}  // namespace Content

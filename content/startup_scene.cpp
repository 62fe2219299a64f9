/*
 * Puts together the objects the game starts with and registers what the director will build later.
 * BuildStartupScene makes an inactive tree, reads the build settings for the key, checks the
 * balance with it, registers the scene templates and only then activates the tree. Two tables list
 * the objects of the "System" and "Core" scenes; each is read twice, once for the director's
 * configuration and once for the templates, so the names on both sides cannot drift apart. A
 * failure on the way destroys the tree and leaves the reason in error.
 */
#include "content/startup_scene.h"

#include "content/core_scene.h"
#include "content/core_ui_view.h"
#include "content/curtain_view.h"
#include "content/effect_templates.h"
#include "content/message_templates.h"
#include "content/monetization_objects.h"
#include "content/popups.h"
#include "content/run_templates.h"
#include "content/sound/sounds.h"
#include "content/sprite_sets.h"
#include "content/world_templates.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "game/app.h"
#include "game/online/facebook_data.h"
#include "game/progress/balance.h"
#include "game/progress/crypto.h"
#include "game/progress/player.h"
#include "game/screens/profile_settings.h"

namespace Content {
namespace {

using Engine::Quoted;
using Framework::Director;

// An object of a director's scene: found by its name, made under the parent named (the scene's own root
// when empty) by its builder (an empty object when there is none). Adding one is one line here.
struct SceneObject {
    const char* name;
    const char* parent;
    void (*build)(Engine::GameObject&);
};

void BuildBalance(Engine::GameObject& go) { go.AddComponent<Velorin::Balance>(); }
void BuildPlayer(Engine::GameObject& go) { go.AddComponent<Velorin::Player>(); }
void BuildFacebookData(Engine::GameObject& go) { go.AddComponent<Velorin::FacebookData>(); }
// The object's own name picks the sprite set, so the rows that use this builder must be named
// after a set.
void BuildSprites(Engine::GameObject& go) { BuildSpriteSet(go, go.name()); }
void BuildProfileSettings(Engine::GameObject& go) {
    auto* settings = go.AddComponent<Velorin::ProfileSettings>();
    // The mixer is a static that outlives the scene, so a plain pointer is enough. The parameter
    // must be spelled as Sounds::Mixer exposes it.
    settings->mixer = &Sounds::Mixer();
    settings->soundVolumeParameter = "SoundsVolume";
}

const SceneObject kSystemObjects[] = {
    {"Balance", "", BuildBalance},       {"Player", "", BuildPlayer},          {"Purchaser", "", BuildPurchaser},
    {"FacebookData", "", BuildFacebookData},       {"Popups", "", BuildPopupsPool},  {"Effects", "", BuildEffectsPool},
    {"Messages", "", BuildMessagesPool}, {"Avatars", "", BuildSprites},    {"Flags", "", BuildSprites},
    {"Icons", "", BuildSprites},         {"Languages", "", BuildSprites},  {"Offers", "", BuildSprites},
    {"Planets", "", BuildSprites},
    {"Advertiser", "", BuildAdvertiser}, {"Reminder", "", BuildReminder},  {"StorePrompts", "", BuildStorePrompts},
    {"ProfileSettings", "", BuildProfileSettings},
};
// The parents named here must be among the parentsConfigs of ConfigureDirector. "Game" has no
// builder and comes out as an empty object.
const SceneObject kCoreObjects[] = {
    {"Game", "World", nullptr},
    {"Core", "World", BuildCore},
    {"CoreUI", "UI", BuildCoreUI},
};

// The readable source of the shipped balance, found in a source tree.
constexpr const char* kReadableBalance = "balance/balance.json";

// Taking the table by reference lets the compiler deduce its length, so a new row needs no count
// changed.
template <size_t N>
Director::SceneConfig SceneOf(const char* name, const SceneObject (&objects)[N]) {
    Director::SceneConfig scene{name, name, {}, {}};
    // A named parent is written in quotes, while an empty one becomes the bare word Self, the
    // scene's own root.
    for (const SceneObject& o : objects)
        scene.prefabsConfigs.push_back({o.name, "", *o.parent ? Quoted(o.parent) : "Self", false});
    return scene;
}

template <size_t N>
void RegisterObjects(Engine::Resources& resources, const std::string& scene, const SceneObject (&objects)[N]) {
    // Scene templates are stored inactive: the director injects dependencies before their hooks run.
    for (const SceneObject& o : objects) {
        std::function<void(Engine::GameObject&)> build;
        if (o.build) build = o.build;
        // The key is the director's path, the scene and the object, as in
        // "Prefabs/System/Balance". A change to director.path has to be made here too.
        resources.Register("Prefabs/" + scene + "/" + o.name, Engine::Template{o.name, false, build});
    }
}

void ConfigureDirector(Director& director) {
    director.path = "Prefabs";
    // Paths relative to the Director's object: World and UI are its siblings under "Main".
    director.parentsConfigs = {{"World", "../World"}, {"UI", "../UI"}};
    director.scenesConfigs = {SceneOf("System", kSystemObjects), SceneOf("Core", kCoreObjects)};
}

}  // namespace

bool RegisterShippedAssets(Engine::World& world, const Velorin::Crypto& crypto, std::string& error) {
    Engine::Resources& resources = world.resources();
    const std::string asset = Velorin::Balance::kShippedAsset;
    // The enciphered asset comes first; the readable file is tried only without it. Both ways end
    // in the same check below, so a balance enciphered here is deciphered again before it is
    // accepted.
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
        // Stored under the shipped asset's name, so that later loads of that name find it as in an
        // installed game.
        resources.RegisterText(asset, *sealed);
    }
    // The game cannot be played without a tree: refuse one that is not, as the build does.
    std::optional<std::string> text = crypto.AESDecryption(*sealed);
    // Filled only to prove that the text parses, then dropped.
    Velorin::Data::BalanceData tree;
    std::string why;
    // An empty why at the end means success. FromJson puts its own reason there, which is then
    // prefixed.
    if (!text) why = "it cannot be deciphered with this build's key";
    else if (!Velorin::Data::FromJson(*text, tree, why)) why = "it is not a balance tree: " + why;
    if (why.empty()) return true;
    error = "the shipped balance under " + Quoted(resources.assetRoot().string()) + " is unusable: " + why;
    return false;
}

void RegisterSceneTemplates(Engine::World& world) {
    // The effects and what the map is made of, before any pool holds them: registering replaces.
    RegisterWorldTemplates(world);
    RegisterMessageTemplates(world);
    RegisterPopupTemplates(world);
    RegisterRunTemplates(world);
    RegisterObjects(world.resources(), "System", kSystemObjects);
    RegisterObjects(world.resources(), "Core", kCoreObjects);
}

Engine::GameObject* BuildStartupScene(Engine::World& world, const std::string& buildSettingsText, std::string& error) {
    // Inactive, so that no component starts before the director is configured and the templates
    // are registered.
    Engine::GameObject* root = world.CreateObject("Main", nullptr, false);
    Engine::Transform* parent = &root->transform();
    auto* build = world.CreateObject("Build", parent)->AddComponent<Build>();
    std::optional<Velorin::Crypto> crypto;
    // If the settings do not load, crypto stays empty and error already holds the reason, so one
    // test covers both failures.
    if (build->LoadSettings(buildSettingsText, error)) crypto = Velorin::Crypto::FromBuild(*build, error);
    if (!crypto) {
        world.Destroy(root);
        return nullptr;
    }
    // These two are the parents the director's scenes hang their objects on, so their names must
    // match its paths.
    world.CreateObject("World", parent);
    world.CreateObject("UI", parent);
    world.CreateObject("App", parent)->AddComponent<Velorin::App>();
    ConfigureDirector(*world.CreateObject("Director", parent)->AddComponent<Director>());
    BuildCurtainView(*world.CreateObject("Curtain", parent)->AddComponent<Framework::Curtain>());
    if (!RegisterShippedAssets(world, *crypto, error)) {
        // Destroying the root takes the children made so far with it.
        world.Destroy(root);
        return nullptr;
    }
    RegisterSceneTemplates(world);
    // The last step: from here the components run and may rely on everything above.
    root->SetActive(true);
    return root;
}

}  // namespace Content

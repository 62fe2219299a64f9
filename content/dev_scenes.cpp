/*
 * Keeps one table that ties each development scene's name to the function that builds it; the
 * lookup, the list of names and the span handed out all read that same array. The world scene
 * alone uses the options, taking the shuffle from them.
 */
#include "content/dev_scenes.h"

#include "content/boards_scene.h"
#include "content/gallery_scene.h"
#include "content/profile_scene.h"
#include "content/shop_scene.h"
#include "content/skins_scene.h"
#include "content/stores_scene.h"
#include "content/ultas_scene.h"
#include "content/victory_scene.h"
#include "content/world_scene.h"

namespace Content {
namespace {

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// DevScene.
const DevScene kScenes[] = {
    {"gallery", [](Engine::World& world, const DevSceneOptions&) { return BuildGalleryScene(world); }},
    {"stores", [](Engine::World& world, const DevSceneOptions&) { return BuildStoresScene(world); }},
    {"world", [](Engine::World& world, const DevSceneOptions& options) { return BuildWorldScene(world, options.shuffle); }},
    {"boards", [](Engine::World& world, const DevSceneOptions&) { return BuildBoardsScene(world); }},
    {"ultas", [](Engine::World& world, const DevSceneOptions&) { return BuildUltasScene(world); }},
    {"shop", [](Engine::World& world, const DevSceneOptions&) { return BuildShopScene(world); }},
    {"skins", [](Engine::World& world, const DevSceneOptions&) { return BuildSkinsScene(world); }},
    {"profile", [](Engine::World& world, const DevSceneOptions&) { return BuildProfileScene(world); }},
    {"victory", [](Engine::World& world, const DevSceneOptions&) { return BuildVictoryScene(world); }},
};

}  // namespace

std::span<const DevScene> DevScenes() { return kScenes; }

const DevScene* FindDevScene(std::string_view name) {
    // The match is exact and case-sensitive. The pointer returned goes into the static table, so
    // the caller may keep it and must not free it.
    for (const DevScene& scene : kScenes)
        if (name == scene.name) return &scene;
    return nullptr;
}

std::string DevSceneNames() {
    std::string names;
    // The separator goes in front of a name once the text is no longer empty, which gives
    // "gallery, stores, world" with nothing at either end.
    for (const DevScene& scene : kScenes) names += (names.empty() ? "" : ", ") + std::string(scene.name);
    return names;
}

}  // namespace Content

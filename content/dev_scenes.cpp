#include "content/dev_scenes.h"

#include "content/gallery_scene.h"
#include "content/profile_scene.h"
#include "content/stores_scene.h"

namespace Content {
namespace {

const DevScene kScenes[] = {
    {"gallery", BuildGalleryScene},
    {"stores", BuildStoresScene},
    {"profile", BuildProfileScene},
};

}  // namespace

std::span<const DevScene> DevScenes() { return kScenes; }

const DevScene* FindDevScene(std::string_view name) {
    for (const DevScene& scene : kScenes)
        if (name == scene.name) return &scene;
    return nullptr;
}

std::string DevSceneNames() {
    std::string names;
    for (const DevScene& scene : kScenes) names += (names.empty() ? "" : ", ") + std::string(scene.name);
    return names;
}

}  // namespace Content

/*
 * Lines up the rocket's skins in rows for viewing, each with a trail attached. Every ship and
 * trail is a fresh instance of a registered template, placed under its row; the row's SkinOrderer
 * then spreads the ships out. The root stays inactive until everything is in place, so the whole
 * scene comes alive at once.
 */
#include "content/skins_scene.h"

#include <string>

#include "content/art/art.h"
#include "content/run_templates.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/run/skin.h"
#include "game/run/skin_orderer.h"
#include "game/run/trail.h"

namespace Content {
namespace {

// Two rows of four, the skins 2.6 units apart.
constexpr int kPerRow = 4;
constexpr float kDelta = 2.6f;

}  // namespace

Engine::GameObject* BuildSkinsScene(Engine::World& world) {
    RegisterRunTemplates(world);
    Engine::GameObject* root = world.CreateObject("Skins", nullptr, false);
    Engine::GameObject* camera = world.CreateObject("Camera", &root->transform());
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 0, -20});
    camera->AddComponent<Engine::Camera>();
    Engine::GameObject* space = world.CreateObject("Space", &root->transform());
    space->transform().SetPosition({0, 0, 40});
    auto* sky = space->AddComponent<Engine::SpriteRenderer>();
    sky->sprite = Art::MakeSpaceBackground(384, 640, 11);
    sky->size = {48, 80};

    // Whole rows only: skins left over after the last full four are not shown. There are heights
    // for two rows, and a third would land on the second.
    for (int row = 0; row < kSkinCount / kPerRow; ++row) {
        Engine::GameObject* line = world.CreateObject("Row_" + std::to_string(row + 1), &root->transform());
        line->transform().SetPosition({0, row == 0 ? 3.5f : -3.0f, 0});
        for (int i = 0; i < kPerRow; ++i) {
            int n = row * kPerRow + i + 1;
            auto* skinTemplate = world.resources().Find("Prefabs/Skins/Skin_" + std::to_string(n));
            // Trails repeat when there are fewer of them than skins: skin kTrailCount + 1 gets
            // Trail_1 again.
            auto* trailTemplate = world.resources().Find("Prefabs/Trails/Trail_" + std::to_string((n - 1) % kTrailCount + 1));
            if (!skinTemplate || !trailTemplate) continue;
            Engine::GameObject* ship = world.Instantiate(*skinTemplate, &line->transform());
            Engine::GameObject* trail = world.Instantiate(*trailTemplate, &ship->transform());
            ship->SetActive(true);
            trail->SetActive(true);
            auto* skin = ship->GetComponent<Velorin::Skin>();
            float k = skin->GetScaleFactor();
            // Placed at the anchor before the ships are spread; as the ship's child, the trail
            // moves along with it.
            trail->transform().SetPosition(skin->TrailAnchor().position());
            trail->transform().SetLocalScale({k, k, k});
            trail->GetComponent<Velorin::Trail>()->ShowThrust(true, n % 2 == 0);
        }
        // Comes after the loop, because Order can only arrange ships already in the row.
        auto* orderer = line->AddComponent<Velorin::SkinOrderer>();
        orderer->delta = kDelta;
        orderer->Order();
    }
    root->SetActive(true);
    return root;
}

}  // namespace Content

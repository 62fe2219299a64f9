// Layout files: any text either reads as a layout or is refused with a reason; a layout that was read
// writes out and reads back to the same text. Every text is also loaded onto a small map, which either
// takes it or keeps its layout, and never fails on what the numbers and names are.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle_belt.h"
#include "game/world/shuffle.h"

namespace {

std::shared_ptr<Engine::Sprite> Named(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    return s;
}

// A map of three bodies (the sun, a black hole and a planet with two plasma belts), two zones and a
// background layer, made once.
struct Map {
    Engine::World world;
    Velorin::NavMesh* navMesh = nullptr;

    Map() {
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
        auto balance = std::make_shared<Velorin::Data::BalanceData>();
        balance->rotations = Velorin::Data::RotationsData{true, 1};
        auto* planets = world.CreateObject("Planets")->AddComponent<Framework::Sprites>();
        planets->spritesConfigs = {{"Sun", Named("Sun")}, {"Gargantua", Named("Gargantua")}};
        Engine::GameObject* zones = world.CreateObject("FreeZones");
        for (const char* name : {"Zone1", "Zone2"})
            world.CreateObject(name, &zones->transform())->AddComponent<Engine::CircleCollider>(2.0f);
        navMesh = world.CreateObject("Navigation")->AddComponent<Velorin::NavMesh>();
        navMesh->balanceData = balance;
        navMesh->freeZones = zones->AddComponent<Velorin::FreeZones>();
        navMesh->nebulas = {Named("Nebula_1"), Named("Nebula_2")};
        navMesh->planetsRandom = {Named("Planet_0")};
        auto* layer = world.CreateObject("Space")->AddComponent<Engine::SpriteRenderer>();
        navMesh->spaceRenderers.push_back(layer);
        for (const char* name : {"Sun", "Gargantua 2", "Planet"}) {
            Engine::GameObject* go = world.CreateObject(name);
            auto* disc = world.CreateObject("Body", &go->transform())->AddComponent<Engine::SpriteRenderer>();
            auto* e = go->AddComponent<Velorin::Entity>();
            if (!e->bodySpriteRenderer) e->bodySpriteRenderer = disc;
            if (std::string(name) == "Planet" && e->PlasmaBelts.empty())
                for (int i = 0; i < 2; ++i)
                    e->PlasmaBelts.push_back(world.CreateObject("Belt", &go->transform())->AddComponent<Velorin::PlasmaBelt>());
            navMesh->obstacleBundles.push_back({false, e, nullptr});
        }
        navMesh->shufflesConfigs.push_back({0, Velorin::TutorialSteps::None, "Shuffles/Shuffle_0.json"});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Map map;
    std::string text(reinterpret_cast<const char*>(data), size);
    Velorin::Shuffle shuffle;
    std::string error;
    if (!Velorin::ShuffleFromJson(text, shuffle, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
    } else {
        std::string written = Velorin::ShuffleToJson(shuffle);
        Velorin::Shuffle again;
        if (!Velorin::ShuffleFromJson(written, again, error) || Velorin::ShuffleToJson(again) != written) std::abort();
    }
    map.world.resources().RegisterText("Shuffles/Shuffle_0.json", text);
    map.navMesh->LoadShuffle(0, Velorin::TutorialSteps::None);
    return 0;
}

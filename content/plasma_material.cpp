#include "content/plasma_material.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/world.h"

namespace Content {
namespace {

// Keeps the material for the world's lifetime and is how the world finds it.
class PlasmaMaterialHolder : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> material = std::make_shared<Engine::Material>("Plasma");

protected:
    void OnDestroy() override { world().ClearService(this); }
};

constexpr float kInitialGlow = 1.5f;  // as the in-game screen keeps it outside map mode

}  // namespace

std::shared_ptr<Engine::Material> PlasmaMaterial(Engine::World& world) {
    if (auto* holder = world.Service<PlasmaMaterialHolder>()) return holder->material;
    auto* holder = world.CreateObject("PlasmaMaterial")->AddComponent<PlasmaMaterialHolder>();
    holder->material->SetFloat("_Glow", kInitialGlow);
    world.SetService(holder);
    return holder->material;
}

}  // namespace Content

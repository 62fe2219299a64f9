#pragma once
// A mine's blast: a pooled effect that reports every asteroid, meteor and kit its trigger touches (the run
// destroys them) and carries the damage it deals the rocket, full at its centre and none at maxRadius.
#include "engine/event.h"
#include "framework/effect.h"

namespace Engine {
class GameObject;
}

namespace Velorin {

class MineExplosionEffect : public Framework::Effect {
public:
    // The caught object; subscribers last one get (cleared when the effect is taken and given back).
    Engine::Event<Engine::GameObject*> Collided;

    // --- template data ---
    float damage = 0;
    float maxRadius = 1;  // world units

    float Damage() const { return damage; }
    float MaxRadius() const { return maxRadius; }

    void OnGet() override;
    void OnReturn() override;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Velorin

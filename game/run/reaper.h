#pragma once
// The plasma collector: a circle trigger around the rocket, on its own physics layer so that it meets only
// plasma and syringes. A particle that enters it is taken out of the map at once and pulled to the rocket
// by a pull effect ("Reaper" for plasma, "SyringeReaper" for a syringe) from its pool; when a pull
// completes, Collected hands the particle's collider on, to be delivered to the rocket's skin as the
// contact it stands for. A pull cut short (its effect given back early) delivers nothing.
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace Engine {
class CircleCollider;
class Collider;
}  // namespace Engine
namespace Framework {
class Pool;
}

namespace Velorin {

class Reaper : public Engine::Component {
public:
    // A pull has completed: the collider of the particle it brought in.
    Engine::Event<Engine::Collider&> Collected;

    // Where the pull effects come from; the first pool of its own subtree when not set. The effects sit
    // on the rocket, so that pool's families should be placed under it.
    Engine::Handle<Framework::Pool> pool;
    Engine::CircleCollider* trigger = nullptr;  // on its own object, found at creation
    int32_t syringeCount = 0;  // syringe pulls under way
    bool rotation = false;     // the super reaper's spinning look, handed to new pulls

    void SetRadius(float radius);
    void SetRotation(bool on) { rotation = on; }
    // Kill stops the catching (the circle is disabled); Revive starts it again.
    void Kill();
    void Revive();
    int32_t GetSyringeEffectCount() const { return syringeCount; }

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Pull(Engine::Collider& particle, const char* effectName, bool syringe);
};

}  // namespace Velorin

#pragma once
// A pooled ulta visual that sits on the rocket (the cannon, the super reaper's blasts): reports what of
// the asteroids, meteors, the UFO and its bullets touches it. It does not end by itself; an Effect on
// the same object may end it.
#include "engine/event.h"
#include "framework/poolable.h"

namespace Engine {
class GameObject;
}

namespace Velorin {

class UltaEffect : public Framework::Poolable {
public:
    // The touching object; subscribers last one get (cleared when it is taken).
    Engine::Event<Engine::GameObject*> Collided;

    void OnGet() override;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Velorin

#pragma once
// The hook of a stand-in player: something that plays the game by itself through the same input as a
// finger and keys. A world has at most one. It registers itself while it can play and unregisters before
// it goes (its OnDestroy at the latest), so that whoever switches it (a script's "autopilot on") finds it
// with Of and never holds it.
namespace Engine {
class World;
}

namespace Framework {

class Autopilot {
public:
    virtual ~Autopilot() = default;

    // Starts (true) or stops (false) playing from where the game stands; stopping lets go of every key
    // and finger it holds. Switching to the state it is in changes nothing.
    virtual void SetEngaged(bool engaged) = 0;
    virtual bool IsEngaged() const = 0;

    // The world's autopilot, or null while none is registered.
    static Autopilot* Of(const Engine::World& world);
    // Another autopilot already registered on the world is a programmer error (the call is refused).
    static void Register(Engine::World& world, Autopilot& autopilot);
    // Takes it off the world if it is the one registered there.
    static void Unregister(Engine::World& world, Autopilot& autopilot);
};

}  // namespace Framework

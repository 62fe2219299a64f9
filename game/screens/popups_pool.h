#pragma once
// The director's "Popups" pool, from which every screen of the profile and the settings is got.
namespace Engine {
class World;
}
namespace Framework {
class Pool;
}

namespace Velorin {

// The pool of the world's director; null (with an error line naming who asked) without one.
Framework::Pool* PopupsPool(const Engine::World& world, const char* owner);

}  // namespace Velorin

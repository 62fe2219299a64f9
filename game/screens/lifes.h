#pragma once
// The lives display, each frame: the count, the time to the next life as minutes and seconds, a jiggle of
// the icon whenever that time changes, and either the "max" sign (full) or the timer.
//
// Lifecycle:
//   1. InjectDependencies  the "Player" and the "Balance" (Bind)
//   2. Update              reads the lives and shows them
#include <cstdint>
#include <string>

#include "engine/handle.h"
#include "game/rich_notified.h"

namespace Engine {
class GameObject;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
}

namespace Velorin {

class Lifes : public RichNotified {
public:
    // Template data, below this object.
    Engine::Label* countLabel = nullptr;
    Engine::Label* cooldownLabel = nullptr;
    Framework::Button* icon = nullptr;
    Engine::GameObject* maxSign = nullptr;
    Engine::GameObject* cooldownTimer = nullptr;

    void Bind(Player* player);
    // "m:ss" of a time span in seconds: whole seconds, minutes of the hour (as a clock's span reads).
    static std::string FormatCooldown(double seconds);

    void InjectDependencies() override;

protected:
    void Update() override;

private:
    Engine::Handle<Player> player_;
    std::string shownCooldown_;
};

}  // namespace Velorin

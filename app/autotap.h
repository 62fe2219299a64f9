#pragma once
#include "engine/component.h"

namespace Engine {
class ScriptedInputSource;
}

namespace App {
// Stands for the player's tap: once the curtain shows its play button, taps the screen where the button
// is, through the scripted input, as a finger would.
class AutoTap : public Engine::Component {
public:
    explicit AutoTap(Engine::ScriptedInputSource& input) : input_(input) {}

protected:
    void Update() override;

private:
    Engine::ScriptedInputSource& input_;
    int framesSinceTap_ = -1;  // -1: no tap in flight
};
}  // namespace App

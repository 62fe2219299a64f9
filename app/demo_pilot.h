#pragma once
// The demo's hands between runs: while the autopilot flies the runs, it goes on from each result popup
// once its cascade is out and closes whatever prompt a run start opens, as a player would, by tapping
// the popup's own button through the scripted input. Which button answers which popup is a table.
#include <string>

#include "engine/component.h"

namespace Engine {
class ScriptedInputSource;
}

namespace App {

class DemoPilot : public Engine::Component {
public:
    explicit DemoPilot(Engine::ScriptedInputSource& input) : input_(input) {}

    static constexpr int kRetryFrames = 30;  // a tap that did not take (the popup still moving) is tried again

protected:
    void Update() override;

private:
    // Taps the named button below root when a pointer can reach it; whether it did.
    bool TapIn(Engine::GameObject& root, const char* button, const std::string& what);

    Engine::ScriptedInputSource& input_;
    int framesSinceTap_ = -1;  // -1: no tap in flight
};

}  // namespace App

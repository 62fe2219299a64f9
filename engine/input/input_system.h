#pragma once
// Collects the sources' events at the start of every frame into its world's Input. Add it before the
// UI's event system so pointers are current when the UI reads them.
#include <vector>

#include "engine/input/input_event.h"
#include "engine/world.h"

namespace Engine {

class InputSystem : public System {
public:
    explicit InputSystem(World& world) : world_(world) {}
    void AddSource(InputSource* source) { sources_.push_back(source); }
    void RemoveSource(InputSource* source);
    void BeginFrame() override;

private:
    World& world_;
    std::vector<InputSource*> sources_;
    std::vector<InputEvent> events_;
};

}  // namespace Engine

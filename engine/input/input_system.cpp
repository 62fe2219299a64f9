/*
 * Gathers the events of each source, in the order the sources were added, into one batch for
 * Input.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/input/input.h"

namespace Engine {

void InputSystem::RemoveSource(InputSource* source) { std::erase(sources_, source); }

void InputSystem::BeginFrame() {
    events_.clear();
    for (InputSource* s : sources_) s->Poll(events_);
    world_.input().BeginFrame(events_);
}

}  // namespace Engine

#pragma once
// The UFO's damage in the in-game screen's column: every hit adds to one "UfoDamage" message while it
// lives, which shows the total so far (a negative number) and replays.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"

namespace Framework {
class Pool;
}

namespace Velorin {

class Message;
class OrderedMessagesAdvanced;

class UfoHUD : public Engine::Component {
public:
    Engine::Handle<Framework::Pool> pool;
    Engine::Handle<OrderedMessagesAdvanced> oma;
    int32_t damage = 0;

    // Only a fall shows.
    void ChangeHealth(float prev, float current, float max);
    Message* LiveMessage() const;

private:
    Engine::Handle<Message> message_;
};

}  // namespace Velorin

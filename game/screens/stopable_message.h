#pragma once
// A message that its animation freezes where it calls "StopEvent" (typically fully shown) and that
// stays so until the sender calls RestoreSpeed (drift, speed-up, forsage last as long as they last).
#include "engine/handle.h"
#include "game/screens/message.h"

namespace Engine {
class Animator;
}

namespace Velorin {

class StopableMessage : public Message {
public:
    void StopEvent();
    void RestoreSpeed();

    // A message given back while frozen plays at full speed when it is got again.
    void OnGet() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Handle<Engine::Animator> animator_;
};

}  // namespace Velorin

#pragma once
// A short text that pops up during a run ("Plasma" counts, "Drift", "Go"): a pooled effect with a
// label. Senders get it from a pool, set its text and hand it to an ordered message column.
#include <string>

#include "framework/effect.h"

namespace Engine {
class Label;
}

namespace Velorin {

class Message : public Framework::Effect {
public:
    Engine::Handle<Engine::Label> label;  // found below the message at creation when not set

    const std::string& Text() const;
    // Lays the text out at once, so the message's size is right before a column places it.
    void SetText(std::string text);
    // Plays the message again for a changed text; one still waiting in its column (not shown yet) plays
    // when the column shows it.
    void Replay();

protected:
    void Awake() override;
};

}  // namespace Velorin

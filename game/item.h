#pragma once
// The base of list entries filled by Items: on its wave it jellifies its button a frame later and
// blinks its first child for a moment, both on real time.
#include "framework/items.h"
#include "game/rich_poolable.h"

namespace Engine {
class GameObject;
}
namespace Framework {
class Button;
}

namespace Velorin {

class Item : public RichPoolable, public Framework::Items::Entry {
public:
    struct WaveConfig {
        bool jellify = true;
        bool blink = true;
        float blinkDuration = 0.05f;  // real seconds
    };

    WaveConfig waveConfig;
    Engine::Handle<Engine::GameObject> blinkGo;  // null: the first child
    Engine::Handle<Framework::Button> button;    // null: the button on this object
    bool even = false;

    void Wave() override;
    void OnReturn() override;
    // Tells odd rows from even ones (i % 2 == 1), for entries that alternate their look.
    void SetEven(bool value) override { even = value; }
    // Shows the entry as the selected one (its button's "Selected" state), or not.
    void Select(bool selected);

protected:
    void Awake() override;

private:
    Engine::Routine Jelly_Routine();
    Engine::Routine Blink_Routine();
};

}  // namespace Velorin

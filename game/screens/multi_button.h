#pragma once
// A multi-touch panel over several inner buttons (the in-game thrust, turn and ulta controls): every
// finger that entered the panel is tested against each inner button every frame, which reports a
// finger entering, staying over and leaving it, and repeats while held.
//
// Lifecycle:
//   1. OnPointerEnter / OnPointerExit  the panel tracks the fingers that are over it
//   2. Update      spots the inner buttons under those fingers; enter, over, exit; repeat timers
//   3. OnDisable   buttons still held are left (onExit), so a hidden panel holds nothing down
// The inner buttons' graphics should not take pointers themselves: the panel's own graphic does.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class RectTransform;
}
namespace Framework {
class Button;
}

namespace Velorin {

class MultiButton : public Engine::Component, public Engine::PointerEnterHandler, public Engine::PointerExitHandler {
public:
    struct InnerButton {
        Engine::Handle<Engine::RectTransform> rt;
        Engine::Handle<Framework::Button> button;
        std::function<void(bool repeat, Engine::Vector2 screenPosition)> onEnter;
        std::function<void(Engine::Vector2 screenPosition)> onOver;
        std::function<void(bool repeat)> onExit;
        bool freqEnabled = false;
        float freqDelay = 0.8f;      // seconds held before the first repeat
        float freqInterval = 0.07f;  // seconds between later repeats
        // The rectangle's object name, or "123" without a rectangle.
        std::string Name() const;
    };
    struct FreqTimer {
        float time = 0;
        bool delayWasted = false;
    };

    // Template data.
    std::vector<InnerButton> innerButtons;
    std::function<void()> anyOnEnter, anyOnExit;

    // Drive an inner button from code (keyboard control).
    void Press(const std::string& buttonName);
    void Unpress(const std::string& buttonName);
    // The inner button's rectangle, or null.
    Engine::RectTransform* GetInnerButton(const std::string& name) const;

    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    InnerButton* Find(const std::string& name);
    void Spot();
    void Enter(InnerButton& inner, bool repeat, Engine::Vector2 position);
    void Exit(InnerButton& inner, bool repeat);
    void StepTimers(float dt);

    std::map<int, Engine::Vector2> pointers_;  // pointer id -> where it entered the panel
    // By inner button index.
    std::vector<std::optional<Engine::Vector2>> buttonsTouchPositions_;  // this frame's spots
    std::vector<char> buttonsSpotted_;                                   // the previous frame's spots
    std::vector<std::optional<FreqTimer>> buttonsTimers_;
};

}  // namespace Velorin

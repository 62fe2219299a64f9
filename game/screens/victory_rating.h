#pragma once
// One rating of the result popup (world, country, today): its button with a spinner and a ribbon holding
// the place, the "up" sign and the failure sign, and the three looks they take: waiting for the answer,
// the place answered, the rating failed. Every part is in the popup's own tree; any may be missing.
#include <cstdint>

namespace Engine {
class GameObject;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
class Ribbon;
}  // namespace Framework

namespace Velorin {

struct VictoryRating {
    Framework::Button* button = nullptr;
    Framework::Ribbon* ribbon = nullptr;
    Engine::GameObject* spinnerGo = nullptr;
    Engine::Label* placeLabel = nullptr;
    Engine::GameObject* upGo = nullptr;
    Engine::Label* upLabel = nullptr;
    Engine::GameObject* faultGo = nullptr;
    float jellifyDelay = 0;  // seconds after the answer before the button's jiggles begin

    // The button and its "up" sign hidden, as at every get.
    void Hide();
    // The button with its spinner; the ribbon keeps the room of a ten-digit place.
    void Wait();
    // The answer: the place ("#7", "---") and the "up" sign when the player rose.
    void Answer(int32_t prevPlace, int32_t newPlace);
    // The failure sign alone.
    void Fault();
    bool Faulted() const;
    void Refit();
};

}  // namespace Velorin

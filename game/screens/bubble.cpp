/*
 * Hides a popup's parts and brings them back in order from a coroutine that counts unscaled time,
 * so a changed time scale does not alter the delays. The coroutine owns its copy of the bubbles
 * but holds the world by reference, so the world must outlive it.
 */
#include "game/screens/bubble.h"

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/world.h"
#include "framework/button.h"

namespace Velorin {

void HideBubbles(const std::vector<Bubble>& bubbles) {
    for (const Bubble& b : bubbles)
        if (Engine::GameObject* go = b.go.Get()) go->SetActive(false);
}

Engine::Routine BubbleCascade_Routine(Engine::World& world, std::vector<Bubble> bubbles,
                                      std::function<void(const Bubble&)> onShown) {
    co_await Engine::NextFrame{};
    float factor = 1;
    auto touched = [&world] {
        const Engine::Input& input = world.input();
        return input.GetMouseButtonDown(0) || !input.touches().empty();
    };
    for (const Bubble& bubble : bubbles) {
        double counted = 0;
        for (;;) {
            // The factor is not set back, so one touch shortens this wait and the later ones: 0.5
            // s becomes 0.1 s.
            if (touched()) factor = kBubbleSpeedUp;
            if (counted >= bubble.delay * factor) break;
            co_await Engine::NextFrame{};
            counted += world.time().unscaledDeltaTime;
        }
        if (Engine::GameObject* go = bubble.go.Get()) {
            go->SetActive(true);
            if (auto* button = go->GetComponentInChildren<Framework::Button>()) button->Jellify(1);
        }
        // Runs even for a bubble whose object is gone.
        if (onShown) onShown(bubble);
    }
}

}  // namespace Velorin

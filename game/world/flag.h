#pragma once
// A marker showing a leaderboard entry: "#3 <flag> Nova" in a world-space label, with the country's flag
// picture laid over the placeholder glyph once the label has been laid out.
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Label;
class SpriteRenderer;
}  // namespace Engine
namespace Framework {
class Sprites;
}

namespace Velorin {

class Flag : public Engine::Component {
public:
    int32_t place = 1;
    Engine::SpriteRenderer* regionSpriteRenderer = nullptr;  // the flag picture, in its own subtree
    Engine::Label* nicknameLabel = nullptr;                 // in its own subtree
    Engine::Handle<Framework::Sprites> flags;               // the set "Flags"; the director's when not set
    bool needAdjust = false;

    int32_t Place() const { return place; }
    // The flag of the country (none, with an error line, when the set has no such flag) and the text
    // "#{place} <sprite="FlagSymbol" index=0> {nickname}"; the picture is placed at the next frame.
    void Init(std::string_view country, std::string_view nickname);
    // Puts the flag picture over the label's fourth character (the flag glyph for a one-digit place).
    void Adjust();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Velorin

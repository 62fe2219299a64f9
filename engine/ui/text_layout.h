#pragma once
// Lays rich-text elements out in a rectangle: lines broken at line breaks and, with word wrapping, at
// spaces (or inside a word too long for a line); aligned horizontally and vertically. Metrics come from
// the default font, scaled by each element's size.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/rich_text.h"

namespace Engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextCharacterInfo {
    uint32_t character = 0;  // 0 for a sprite
    int index = 0;           // byte offset in the source text
    bool isSprite = false;
    bool isVisible = false;  // draws something (not a space, a resolved sprite)
    Rect box;                // the character's cell, in the label's local space
    float baseline = 0;
    int lineNumber = 0;
    Color color;
    float size = 0;
    bool bold = false;
    bool tint = false;
    std::shared_ptr<Sprite> sprite;
};

struct TextInfo {
    std::vector<TextCharacterInfo> characters;
    int lineCount = 0;
    Rect bounds;            // around the visible characters
    Vector2 preferredSize;  // width of the longest line without wrapping; height of the laid-out lines
};

struct TextLayoutSettings {
    Rect rect;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wordWrap = true;
    float lineSpacing = 1;  // multiplies the font's line height
};

// Finds the sprite of a sprite element; null when there is none (the element then takes no room).
using SpriteResolver = std::function<std::shared_ptr<Sprite>(const TextElement&)>;

TextInfo LayOutText(const std::vector<TextElement>& elements, const TextLayoutSettings& settings,
                    const SpriteResolver& resolveSprite);

}  // namespace Engine

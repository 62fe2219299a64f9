#pragma once
// The rich text of labels. Tags (names case-insensitive):
//   <color=#rrggbb> <color=#rrggbbaa> <color="red"> ... </color>
//   <size=40> (font units) <size=150%> <size=+8> <size=-8> ... </size>
//   <b> ... </b>   <br>
//   <sprite="Set" index=0>  <sprite name="Name">  <sprite=3>  <sprite index=3>, with tint=1 to take the
//   text colour (else the sprite keeps its own colours)
// Anything else between < and >, a tag with a bad value, or a < that is never closed is shown as text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace Engine {

struct TextElement {
    enum class Kind { Glyph, Sprite, LineBreak };
    Kind kind = Kind::Glyph;
    uint32_t codepoint = 0;
    // Sprites: a set name (<sprite="Set">), a sprite name (name=) and/or an index (-1: none).
    std::string spriteSet;
    std::string spriteName;
    int spriteIndex = -1;
    bool tint = false;
    Color color;
    float size = 0;   // font size of this element
    bool bold = false;
    int sourceIndex = 0;  // byte offset of the element in the source text
};

// Splits text into elements. With richText off every character is shown as written.
std::vector<TextElement> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText = true,
                                       bool baseBold = false);

// UTF-8 helpers: the next code point at i (advancing i; U+FFFD for a bad byte), and the count.
uint32_t NextCodepoint(std::string_view text, size_t& i);
size_t CodepointCount(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codepoint);

}  // namespace Engine

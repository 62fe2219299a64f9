/*
 * Converts colours between floats and HTML text. ParseHtmlColor looks a word up in kNames or reads
 * hexadecimal digits, and both ways end in Color::FromBytes. The ToHtml functions go back through
 * ToByte, so a colour parsed from text prints with the same bytes.
 */
#include "engine/color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Engine {
namespace {

// Rounds to nearest, so 0.5 gives 127.5 and then 128; out-of-range values are clamped first, which
// keeps the cast in range.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower needs an unsigned char value; a negative char would be undefined behaviour.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Named {
    const char* name;
    uint32_t rgba;
};
// Packed as 0xRRGGBBAA. Names must be in lower case, since the text is lowered before the
// comparison.
constexpr Named kNames[] = {
    {"red", 0xFF0000FF},     {"cyan", 0x00FFFFFF},      {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF}, {"white", 0xFFFFFFFF},     {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},    {"black", 0x000000FF},     {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},  {"green", 0x008000FF},     {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},    {"aqua", 0x00FFFFFF},      {"magenta", 0xFF00FFFF},
};

Color FromPacked(uint32_t v) {
    return Color::FromBytes(v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) {
    // A t outside 0 to 1 gives an end colour, not an extrapolated one.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

uint8_t Color::R8() const { return ToByte(r); }
uint8_t Color::G8() const { return ToByte(g); }
uint8_t Color::B8() const { return ToByte(b); }
uint8_t Color::A8() const { return ToByte(a); }

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const Named& n : kNames)
            if (lower == n.name) return FromPacked(n.rgba);
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Every digit is checked here, so nibble and byte below never see -1.
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto nibble = [&](size_t i) { return HexDigit(hex[i]); };
    auto byte = [&](size_t i) { return nibble(i) * 16 + nibble(i + 1); };
    switch (hex.size()) {
        case 3:
            // Times 17 repeats the digit: 8 becomes 0x88, which is 136, and F becomes 255. Alpha
            // defaults to 255.
            return Color::FromBytes(nibble(0) * 17, nibble(1) * 17, nibble(2) * 17);
        case 4:
            return Color::FromBytes(nibble(0) * 17, nibble(1) * 17, nibble(2) * 17, nibble(3) * 17);
        case 6:
            // FFA500 gives 255, 165 and 0.
            return Color::FromBytes(byte(0), byte(2), byte(4));
        case 8:
            return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
        default:
            return std::nullopt;
    }
}

std::string ToHtmlRGBA(const Color& c) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.R8(), c.G8(), c.B8(), c.A8());
    return buf;
}

std::string ToHtmlRGB(const Color& c) {
    char buf[7];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.R8(), c.G8(), c.B8());
    return buf;
}

}  // namespace Engine

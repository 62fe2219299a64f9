#pragma once
// One map layout as its file holds it: where each body of the mission's cast stands, its picture and
// radius, its belts, the two start zones, and the tint and nebula of each background layer. The file is
// JSON with every key required; it is written indented by two spaces, keys in the order below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin {

// The tint and picture of one background layer.
struct SColor {
    int32_t nebula = 0;  // "nebula": index into the nebula pictures, from 0
    float r = 0, g = 0, b = 0, a = 0;  // "r", "g", "b", "a": 0..1
};

// One body of the cast. Every record repeats the two start-zone positions.
struct ShuffleEntityConfig {
    std::string name;        // "name": the body's object name
    std::string spriteName;  // "spriteName": its disc picture when saved
    float x = 0, y = 0;      // "x", "y": world position
    float bodyRadius = 0;    // "bodyRadius": <= 0 keeps the scene's radius
    std::vector<bool> pb, ab;     // "pb", "ab": clockwise flag of each plasma / asteroid belt
    std::vector<float> pbr, abr;  // "pbr", "abr": radius of each plasma / asteroid belt
    float f1_x = 0, f1_y = 0;     // "f1_x", "f1_y": first start zone
    float f2_x = 0, f2_y = 0;     // "f2_x", "f2_y": second start zone
};

struct Shuffle {
    std::vector<SColor> spaceColors;             // "spaceColors": one per background layer, in order
    std::vector<ShuffleEntityConfig> entities;   // "entities": one per body, in the cast's order
};

// Layout files are a few kilobytes; anything past this is not one.
constexpr size_t kMaxShuffleBytes = 1 << 20;

// Reads a layout. False, with out unchanged, when the text is not JSON, is too large, lacks a key or holds
// a value of the wrong type; error then says what and where: "entities[2].pb[0] is not true or false".
bool ShuffleFromJson(std::string_view text, Shuffle& out, std::string& error);
// The layout as its file is written. Non-finite numbers come out as null, which the reader refuses.
std::string ShuffleToJson(const Shuffle& shuffle);

}  // namespace Velorin

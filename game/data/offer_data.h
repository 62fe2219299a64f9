#pragma once
// What the balance tree sells: rocket skins and trails for gems, gem packs in the store, gems for adverts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velorin::Data {

// Per-skin multipliers; 1 keeps the base value.
struct ParamsData {
    float health = 0;      // "h"
    float maxSpeed = 0;    // "ms"
    float acceleration = 0;// "a"
    float turn = 0;        // "t"
    float reaper = 0;      // "r"
    float bullet = 0;      // "b"
    float shockWave = 0;   // "sw"
    float forsage = 0;     // "f"
    float slowMotion = 0;  // "sm"
    float shield = 0;      // "sh"
};

struct OfferData {
    int32_t id = 0;           // "id": 1-19 a trail, 21-59 a skin (skin number id - 20); 21 the default skin
    int32_t price = 0;        // "p": gems
    int32_t rarity = 0;       // "r": 1-based
    bool comingSoon = false;  // "cs"
    std::optional<ParamsData> prms;  // "prms"
};

struct ShopOfferData {
    std::string id;     // "id": the in-app product
    int32_t gems = 0;   // "gems"
};

struct StoreOfferData {
    int32_t id = 0;     // "id"
    int32_t count = 0;  // "c": gems granted
    int32_t price = 0;  // "p"
};

// The offers list alone, as the debug tools copy it out.
std::string ToJson(const std::vector<OfferData>& offers);

}  // namespace Velorin::Data

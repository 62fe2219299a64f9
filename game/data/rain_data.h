#pragma once
// Meteor and kit rains of the balance tree. Number lists are texts of comma-separated numbers with '.' as
// the decimal point.
#include <cstdint>
#include <optional>
#include <string>

namespace Velorin::Data {

struct RainData {
    int32_t score = 0;          // "s": run score from which the rain is active
    float range = 0;            // "r": spawn distance from the rocket
    std::string count;          // "c": "min,max" items kept alive
    std::string delay;          // "d": "min,max" seconds before a new batch
    bool forceDelay = false;    // "fd": the delay also before the first batch
    float delayBetween = 0;     // "db": seconds between items of one batch
    std::string velocity;       // "v": "min0,max0,min1,max1" speeds at the start score and at full plasma
    std::string angle;          // "a": "min0,max0,min1,max1" turning speeds, whole degrees per second
    float periodsPerSecond = 0; // "pps": speed wobble
    float lifeTime = 0;         // "lt": 0 or less is unlimited
    float angleRange = 0;       // "ar": spread behind the rocket, degrees
    float extrudedAngle = 0;    // "exa": above 0, items come from the sides instead
};

struct MeteorsData {
    std::optional<RainData> comet, meteor, lightning;
};

struct KitsData {
    std::optional<RainData> bullet, shockwave, forsage, slowMotion, shield, med;
};

struct RainsData {
    std::optional<MeteorsData> meteors;
    std::optional<KitsData> kits;
};

}  // namespace Velorin::Data

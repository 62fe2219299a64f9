#pragma once
// The UFO opponent's tuning of the balance tree.
#include <cstdint>
#include <optional>
#include <string>

namespace Velorin::Data {

struct UfoShootData {
    std::string timeInterval;  // "ti": "min,max" pause between shots
    std::string vangaTime;     // "vt": "min,max" seconds ahead the UFO aims
    float distance = 0;        // "d": shoots only while the rocket is this near
};

struct UfoData {
    float bulletDamage = 0;         // "bdmg"
    float bulletSpeed = 0;          // "bs"
    float stopingDistance = 0;      // "std": of the navigation agent
    float acceleration = 0;         // "a": while farther than the stopping distance
    float stopingAcceleration = 0;  // "sa": while nearer
    float speed = 0;                // "s"
    float score = 0;                // "scr": run score from which the UFO comes
    int32_t timeInterval = 0;       // "int": seconds from a UFO's destruction to the next UFO
    float dump = 0;                 // "dump": carried, not read
    int32_t gems = 0;               // "gems": reward for destroying it
    std::optional<UfoShootData> shoot;  // "shoot"
};

}  // namespace Velorin::Data

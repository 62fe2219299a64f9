#pragma once
// The rain record of a heavy run: many objects, always topped up, near the rocket.
#include <string>

#include "game/data/rain_data.h"

namespace Bench {

inline Velorin::Data::RainData HeavyRain(int count) {
    Velorin::Data::RainData d;
    d.score = 0;
    d.range = 14;
    d.count = std::to_string(count) + "," + std::to_string(count);
    d.delay = "0.2,0.4";
    d.velocity = "4,6,4,6";
    d.angle = "40,80,40,80";
    d.lifeTime = 8;
    d.angleRange = 120;
    return d;
}

// How many of each of the mission's nine rains (in MissionRains order) a busy run keeps out.
constexpr int kHeavyRainCounts[] = {3, 5, 3, 2, 2, 2, 2, 2, 2};

}  // namespace Bench

#pragma once
// Sound in memory: mono float samples at a sample rate.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string name;
    int frequency = 44100;        // samples per second
    std::vector<float> samples;   // -1..1

    float length() const { return frequency > 0 ? static_cast<float>(samples.size()) / frequency : 0; }
};

}  // namespace Engine

#pragma once
// Where voices are heard. The audio system tells it which clip each voice plays, at what gain.
#include <cstdint>
#include <memory>

namespace Engine {

struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Start(uint64_t voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) = 0;
    virtual void SetGain(uint64_t voice, float gain) = 0;
    virtual void Stop(uint64_t voice) = 0;
};

// Hears nothing; counts what it is asked (headless runs, tests).
class NullAudioDevice : public AudioDevice {
public:
    void Start(uint64_t, const std::shared_ptr<AudioClip>&, bool, float) override { ++starts; }
    void SetGain(uint64_t, float) override {}
    void Stop(uint64_t) override { ++stops; }
    int starts = 0, stops = 0;
};

}  // namespace Engine

#pragma once
// Mirrors the world's playing audio sources onto a device at the end of every frame.
#include <map>

#include "engine/audio/audio_device.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace Engine {

class AudioSource;

class AudioSystem : public System {
public:
    AudioSystem(World& world, AudioDevice& device) : world_(world), device_(device) {}
    ~AudioSystem() override;
    void EndFrame() override;
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        Handle<AudioSource> source;
        unsigned playCount;
        float gain;
    };
    World& world_;
    AudioDevice& device_;
    std::map<uint64_t, Voice> voices_;  // by the source's handle index and generation
};

}  // namespace Engine

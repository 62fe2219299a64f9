#pragma once
// Voices on SDL_mixer channels. Open() fails (with a log line) where there is no sound card; the
// program then uses the null device.
#include <map>
#include <memory>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace Engine {

class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override;
    bool Open();
    void Start(uint64_t voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void SetGain(uint64_t voice, float gain) override;
    void Stop(uint64_t voice) override;

private:
    struct Chunk;
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);

    bool open_ = false;
    int frequency_ = 44100;
    std::map<const AudioClip*, std::shared_ptr<Chunk>> chunks_;
    std::map<uint64_t, int> channels_;
};

}  // namespace Engine

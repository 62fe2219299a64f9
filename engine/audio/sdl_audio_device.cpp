/*
 * Plays voices through SDL_mixer; until Open succeeds, Start does nothing. Start takes a clip
 * converted to the device's format from ChunkFor, which caches one per clip, plays it on a free
 * channel and records that channel for SetGain and Stop.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"

namespace Engine {

struct SdlAudioDevice::Chunk {
    std::weak_ptr<AudioClip> clip;
    std::vector<int16_t> pcm;  // stereo, the device's rate
    Mix_Chunk* chunk = nullptr;
    // The chunk points into pcm without owning it. This body runs before the members are
    // destroyed, so the mixer lets go of the samples first.
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    // Order matters: channels stop, then chunks are freed while the mixer is still open, then the
    // audio subsystem goes.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[Audio] No audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(frequency_, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("[Audio] No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    // A new clip can get the address of a deleted one; the expired weak_ptr shows that the entry
    // is stale.
    if (it != chunks_.end() && !it->second->clip.expired()) return it->second->chunk;
    auto c = std::make_shared<Chunk>();
    c->clip = clip;
    // Resample to the device's rate by linear interpolation; clips are short.
    double ratio = static_cast<double>(clip->frequency) / frequency_;
    size_t frames = static_cast<size_t>(clip->samples.size() / ratio);
    c->pcm.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // A 22050 Hz clip has ratio 0.5, so frame 3 reads 1.5, halfway between samples 1 and 2. At
        // the end both indices stay on the last sample, so samples must not be empty; Start checks
        // that.
        double src = i * ratio;
        size_t k = static_cast<size_t>(src);
        float a = clip->samples[std::min(k, clip->samples.size() - 1)];
        float b = clip->samples[std::min(k + 1, clip->samples.size() - 1)];
        float v = std::clamp(a + (b - a) * static_cast<float>(src - k), -1.0f, 1.0f);
        c->pcm[i * 2] = c->pcm[i * 2 + 1] = static_cast<int16_t>(v * 32767);
    }
    c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()), static_cast<Uint32>(c->pcm.size() * 2));
    chunks_[clip.get()] = c;
    return c->chunk;
}

void SdlAudioDevice::Start(uint64_t voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) {
    if (!open_ || !clip || clip->samples.empty()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this voice stays silent
    // A channel freed by a clip that ended belongs to this voice now.
    std::erase_if(channels_, [channel](const auto& entry) { return entry.second == channel; });
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    channels_[voice] = channel;
}

void SdlAudioDevice::SetGain(uint64_t voice, float gain) {
    auto it = channels_.find(voice);
    if (it != channels_.end())
        Mix_Volume(it->second, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// A clip that has ended leaves its entry in channels_ until Stop, or until Start reuses the
// channel.
void SdlAudioDevice::Stop(uint64_t voice) {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
}

}  // namespace Engine

/*
 * Sends the device the differences between the playing sources and the voices it already has.
 * EndFrame first starts, restarts or adjusts voices while collecting live ids, then stops voices
 * whose id was not collected.
 */
#include "engine/audio/audio_system.h"

#include <cmath>
#include <set>

#include "engine/audio/audio_source.h"

namespace Engine {

AudioSystem::~AudioSystem() {
    for (auto& [id, v] : voices_) device_.Stop(id);
}

void AudioSystem::EndFrame() {
    std::set<uint64_t> live;
    for (Component* c : world_.Live(LiveKind::AudioSource)) {
        auto* s = static_cast<AudioSource*>(c);
        if (!s->isPlaying() || !s->clip) continue;
        // The generation in the low half gives a source that reuses an index a new id, so the old
        // voice is stopped.
        uint64_t id = (static_cast<uint64_t>(s->HandleIndex()) << 32) | s->HandleGeneration();
        live.insert(id);
        float gain = s->EffectiveVolume();
        auto it = voices_.find(id);
        if (it == voices_.end() || it->second.playCount != s->playCount()) {
            if (it != voices_.end()) device_.Stop(id);
            device_.Start(id, s->clip, s->loop, gain);
            voices_[id] = {s, s->playCount(), gain};
        } else if (std::fabs(it->second.gain - gain) > 1e-4f) {
            // Measured against the last gain sent, so slow fades add up until they pass the
            // threshold.
            device_.SetGain(id, gain);
            it->second.gain = gain;
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        device_.Stop(it->first);
        it = voices_.erase(it);
    }
}

}  // namespace Engine

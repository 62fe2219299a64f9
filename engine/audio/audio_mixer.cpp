/*
 * Turns decibel volumes on a tree of groups into linear gains. Gain walks from a group up to the
 * root on each call, so a volume change counts at once. SetFloat and GetFloat reach a group's
 * volume through the names given to ExposeVolume.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace Engine {

// The floor gives exactly 0 rather than 0.0001, so one group at -80 dB silences the groups below
// it.
float DbToLinear(float db) { return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f); }
// 0.0001 is -80 dB; the test also keeps zero and negative input away from the logarithm.
float LinearToDb(float linear) { return linear <= 1e-4f ? kSilentDb : std::max(kSilentDb, 20.0f * std::log10(linear)); }

float AudioMixerGroup::Gain() const {
    float g = 1;
    for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= DbToLinear(p->volumeDb);
    return g;
}

AudioMixer::AudioMixer() {
    auto master = std::make_unique<AudioMixerGroup>();
    master->name_ = "Master";
    groups_.push_back(std::move(master));
}

// An existing group keeps its parent, whatever is passed. unique_ptr keeps returned pointers valid
// as the vector grows.
AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    if (AudioMixerGroup* existing = FindGroup(name)) return existing;
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = name;
    g->parent_ = parent ? parent : master();
    groups_.push_back(std::move(g));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::ExposeVolume(const std::string& parameter, AudioMixerGroup* group) {
    if (group) exposed_[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        Log::Warning("[AudioMixer] No exposed parameter \"" + parameter + "\"");
        return false;
    }
    it->second->volumeDb = db;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    db = it->second->volumeDb;
    return true;
}

}  // namespace Engine

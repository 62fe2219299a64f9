/*
 * Keeps a source's playback clock: Play and Stop set the state, and Update adds unscaled frame
 * time until the clip ends or wraps.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/world.h"

namespace Engine {

void AudioSource::Start() {
    if (playOnAwake && !playing_) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    time_ = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return volume * (outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1);
}

void AudioSource::Update() {
    if (!playing_ || !clip) return;
    time_ += world().time().unscaledDeltaTime;
    float length = clip->length();
    if (time_ < length) return;
    // At length 2, time 2.1 wraps to 0.1, keeping the overshoot; a zero-length clip stops, since
    // fmod by 0 is NaN.
    if (loop && length > 0) time_ = std::fmod(time_, length);
    else Stop();
}

}  // namespace Engine

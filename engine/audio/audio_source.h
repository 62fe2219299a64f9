#pragma once
// Plays a clip: once or looping, at a volume, through a mixer group. Playback time runs on real time, so
// isPlaying turns false when a clip that does not loop has ended, with or without an audio device.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace Engine {

class AudioMixerGroup;

class AudioSource : public Component {
public:
    AudioSource() { ListAsLive(LiveKind::AudioSource); }
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays from its first frame
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // volume (0 when muted) times the group's gain.
    float EffectiveVolume() const;
    // Changes each time Play starts the clip again, so a device can tell a restart.
    unsigned playCount() const { return playCount_; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    double time_ = 0;
    unsigned playCount_ = 0;
};

}  // namespace Engine

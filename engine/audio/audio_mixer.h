#pragma once
// Mixer groups in a tree under "Master", each with a volume in decibels (-80 dB or less is silent);
// a group's gain is the product of its own and its ancestors'. Exposed parameters name group volumes so
// settings can set them: SetFloat("MusicVolume", -10).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

constexpr float kSilentDb = -80;
// 10^(dB/20); 0 at or below -80 dB.
float DbToLinear(float db);
// 20·log10(linear), not below -80 dB.
float LinearToDb(float linear);

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    float volumeDb = 0;
    // Linear gain through every group up to the master.
    float Gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_ = nullptr;
};

class AudioMixer {
public:
    AudioMixer();
    AudioMixerGroup* master() { return groups_.front().get(); }
    // A new group under parent (the master if null), or the existing one of that name.
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(const std::string& name) const;

    // Makes a group's volume settable under a parameter name.
    void ExposeVolume(const std::string& parameter, AudioMixerGroup* group);
    // False (and a log line) for a parameter that is not exposed.
    bool SetFloat(const std::string& parameter, float db);
    bool GetFloat(const std::string& parameter, float& db) const;

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, AudioMixerGroup*> exposed_;
};

}  // namespace Engine

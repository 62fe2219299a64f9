#pragma once
// The game's sounds, synthesized on first use: "EngineHum" and "ForsageRoar" (loops), "Explosion",
// "Click", "MusicLoop", "MapWhoosh" (the view pulled back to the map), and the run's "PlasmaPick", "Thump", "Zap", "Thunder" and "Laser"; and the mixer they play through: groups "Music" and "Sounds" under the master, with
// volumes exposed as "MusicVolume" and "SoundsVolume" (dB).
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace Content::Sounds {

// Null (with a log line) for a name that is not one of the above.
std::shared_ptr<Engine::AudioClip> Get(std::string_view name);
Engine::AudioMixer& Mixer();

}  // namespace Content::Sounds

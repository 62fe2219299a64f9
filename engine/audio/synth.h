#pragma once
// Building blocks for clips made by code: oscillators, noise and envelopes written into a clip.
#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace Engine::Synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A clip of the given seconds whose samples come from f(seconds).
std::shared_ptr<AudioClip> Render(std::string name, float seconds, const std::function<float(float)>& f,
                                  int frequency = 44100);
// One oscillator value at a phase measured in cycles.
float Oscillator(Wave wave, double cycles);
// Attack, decay to sustain, release before the end: a gain 0..1 at time t of a note of length seconds.
float Envelope(float t, float length, float attack, float decay, float sustain, float release);
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);

}  // namespace Engine::Synth

/*
 * Makes clips from functions of time. Render samples such a function once per frame, and
 * Oscillator, Envelope and NoteFrequency are stateless pieces to build it from, so the same input
 * gives the same sound.
 */
#include "engine/audio/synth.h"

#include <cmath>
#include <cstdint>

#include "engine/math.h"

namespace Engine::Synth {

std::shared_ptr<AudioClip> Render(std::string name, float seconds, const std::function<float(float)>& f,
                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    size_t n = static_cast<size_t>(std::max(0.0f, seconds) * frequency);
    clip->samples.resize(n);
    for (size_t i = 0; i < n; ++i) clip->samples[i] = Mathf::Clamp(f(static_cast<float>(i) / frequency), -1, 1);
    return clip;
}

float Oscillator(Wave wave, double cycles) {
    // floor rather than a cast keeps negative cycles in range: -0.25 gives phase 0.75.
    double phase = cycles - std::floor(cycles);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(phase * 2 * kPi));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(phase < 0.5 ? phase * 4 - 1 : 3 - phase * 4);
        case Wave::Saw: return static_cast<float>(phase * 2 - 1);
        case Wave::Noise: {
            // A hash of the cycle count: the same noise for the same time, without shared state.
            uint64_t x = static_cast<uint64_t>(cycles * 4096.0) * 0x9E3779B97F4A7C15ull;
            x ^= x >> 29;
            x *= 0xBF58476D1CE4E5B9ull;
            x ^= x >> 32;
            return static_cast<float>(x & 0xFFFF) / 32767.5f - 1;
        }
    }
    return 0;
}

// With length 1, attack and decay 0.1, sustain 0.5 and release 0.2: t 0.05 gives 0.5, t 0.15 gives
// 0.75 and t 0.9 gives 0.25.
float Envelope(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0 || t > length) return 0;
    float g;
    if (attack > 0 && t < attack) g = t / attack;
    else if (decay > 0 && t < attack + decay) g = 1 - (1 - sustain) * (t - attack) / decay;
    else g = sustain;
    float toEnd = length - t;
    // Multiplying lets a note too short for its attack still fade to 0.
    if (release > 0 && toEnd < release) g *= toEnd / release;
    return g;
}

// Twelve notes double the frequency: 81 gives 880 Hz.
float NoteFrequency(int midiNote) { return 440.0f * std::exp2((midiNote - 69) / 12.0f); }

}  // namespace Engine::Synth

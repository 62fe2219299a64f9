/*
 * Turns a sound's name into a clip computed from a formula, and holds the one mixer the game plays
 * through. Get looks in its cache first; on a miss it runs the function for that name, which hands
 * Render a length in seconds and a formula of the time t. In the formulas an Oscillator takes its
 * phase in cycles, so a steady pitch is t times its frequency, while a gliding one needs the
 * integral of the frequency. Factors of the form exp(-t * k) are fades, quicker for a larger k.
 */
#include "content/sound/sounds.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/audio/synth.h"
#include "engine/log.h"
#include "engine/math.h"

namespace Content::Sounds {
namespace {

using Engine::Synth::Envelope;
using Engine::Synth::NoteFrequency;
using Engine::Synth::Oscillator;
using Engine::Synth::Render;
using Engine::Synth::Wave;

std::shared_ptr<Engine::AudioClip> EngineHum() {
    // Whole cycles of every partial in one second, so the loop has no seam.
    return Render("EngineHum", 1, [](float t) {
        // Six swings a second, between 0.85 and 1.15. The count must stay whole, like the 55 and
        // 110 cycles below, or the loop would click where it restarts.
        float wobble = 1 + 0.15f * std::sin(t * 2 * Engine::kPi * 6);
        return 0.22f * wobble * (0.6f * Oscillator(Wave::Saw, t * 55.0) + 0.4f * Oscillator(Wave::Sine, t * 110.0)) +
               0.04f * Oscillator(Wave::Noise, t * 800.0);
    });
}

std::shared_ptr<Engine::AudioClip> Explosion() {
    return Render("Explosion", 1.2f, [](float t) {
        float decay = std::exp(-t * 4.5f);
        // The phase is the integral of 40 + 30 exp(-8t), so the pitch drops from 70 towards 40
        // cycles a second.
        float thump = Oscillator(Wave::Sine, 40.0 * t + 30.0 * (1 - std::exp(-t * 8)) / 8) * std::exp(-t * 7);
        // The noise fades faster than decay alone, as its last factor falls from 1 towards 0.4
        // too. By the end at 1.2 s decay is about 0.005, so the cut is not heard.
        return 0.7f * decay * Oscillator(Wave::Noise, t * 3000.0) * (0.4f + 0.6f * decay) + 0.5f * thump;
    });
}

std::shared_ptr<Engine::AudioClip> Click() {
    return Render("Click", 0.05f, [](float t) { return 0.6f * std::exp(-t * 90) * Oscillator(Wave::Sine, t * 1250.0); });
}

std::shared_ptr<Engine::AudioClip> ForsageRoar() {
    // A jet's roar over the hum: whole cycles in one second, so it loops without a seam.
    return Render("ForsageRoar", 1, [](float t) {
        // Three whole swings a second; 82 and 41 below are whole as well, and an octave apart.
        float surge = 1 + 0.2f * std::sin(t * 2 * Engine::kPi * 3);
        return 0.25f * surge * Oscillator(Wave::Noise, t * 4000.0) + 0.18f * Oscillator(Wave::Saw, t * 82.0) +
               0.08f * Oscillator(Wave::Square, t * 41.0);
    });
}

std::shared_ptr<Engine::AudioClip> PlasmaPick() {
    // A bright chirp that rises: phase is the integral of 900 + 4000 t.
    return Render("PlasmaPick", 0.14f, [](float t) {
        // The pitch climbs from 900 to 1460 cycles a second over the 0.14 s.
        return 0.4f * std::exp(-t * 22) * Oscillator(Wave::Triangle, 900.0 * t + 2000.0 * t * t);
    });
}

std::shared_ptr<Engine::AudioClip> Thump() {
    return Render("Thump", 0.45f, [](float t) {
        // The pitch is the derivative, 70 - 80t: from 70 down to 34 at 0.45 s. A clip longer than
        // 0.875 s would take it below zero, and the phase would run backwards.
        float body = Oscillator(Wave::Sine, 70.0 * t - 40.0 * t * t) * std::exp(-t * 9);
        return 0.6f * body + 0.25f * std::exp(-t * 30) * Oscillator(Wave::Noise, t * 1500.0);
    });
}

std::shared_ptr<Engine::AudioClip> Zap() {
    // Crackling bursts: noise gated by a fast square, over a buzzing saw.
    return Render("Zap", 0.4f, [](float t) {
        // The low half of the gate leaves 0.3 of the noise, so the crackle dips without breaking
        // off.
        float gate = Oscillator(Wave::Square, t * 37.0) > 0 ? 1.0f : 0.3f;
        return std::exp(-t * 6) * (0.35f * gate * Oscillator(Wave::Noise, t * 6000.0) +
                                   0.2f * Oscillator(Wave::Saw, t * 220.0));
    });
}

std::shared_ptr<Engine::AudioClip> Thunder() {
    return Render("Thunder", 2.2f, [](float t) {
        float crack = std::exp(-t * 14) * Oscillator(Wave::Noise, t * 5000.0);
        // The sine moves the rumble's loudness between 0.2 and 1 of its fade, about 1.4 times a
        // second.
        float rumble = std::exp(-t * 1.4f) * (0.6f + 0.4f * std::sin(t * 9)) * Oscillator(Wave::Noise, t * 300.0);
        return 0.45f * crack + 0.4f * rumble;
    });
}

std::shared_ptr<Engine::AudioClip> Laser() {
    // A falling whistle: phase of 1800 - 5000 t.
    return Render("Laser", 0.22f, [](float t) {
        // Falls from 1800 to 700 cycles a second at 0.22 s.
        return 0.3f * std::exp(-t * 12) * Oscillator(Wave::Square, 1800.0 * t - 2500.0 * t * t);
    });
}

std::shared_ptr<Engine::AudioClip> MusicLoop() {
    // Four bars of four beats at 120 per minute: a bass line and an arpeggio over Am, F, C, G.
    const int roots[] = {57, 53, 48, 55};
    // Semitones above the root; the two shapes differ in the third, 4 for major and 3 for minor.
    const int chord[] = {0, 4, 7, 12};
    const int minor[] = {0, 3, 7, 12};
    const float beat = 0.5f;
    // The formula captures the tables above by reference, so it must not be kept or called after
    // this function returns.
    return Render("MusicLoop", 16 * beat, [&](float t) {
        // The min keeps the index within roots should t reach the full 8 s.
        int bar = std::min(3, static_cast<int>(t / (4 * beat)));
        float inBeat = std::fmod(t, beat);
        // Eighth notes, eight to a bar, so the four notes of the shape are played twice. At t =
        // 2.6: bar 1, step 10 % 8 = 2, and the arpeggio plays 53 + 12 + 7 = 72.
        int step = static_cast<int>(t / (beat / 2)) % 8;
        const int* shape = bar == 0 ? minor : chord;
        float bass = Oscillator(Wave::Triangle, t * NoteFrequency(roots[bar] - 12)) * Envelope(inBeat, beat, 0.01f, 0.2f, 0.6f, 0.05f);
        float note = std::fmod(t, beat / 2);
        float arp = Oscillator(Wave::Square, t * NoteFrequency(roots[bar] + 12 + shape[step % 4])) *
                    Envelope(note, beat / 2, 0.005f, 0.08f, 0.3f, 0.03f);
        return 0.35f * bass + 0.12f * arp;
    });
}

std::shared_ptr<Engine::AudioClip> MapWhoosh() {
    // Air rushing past as the view pulls back: noise swelling and fading over a falling hum.
    return Render("MapWhoosh", 0.5f, [](float t) {
        // Half a sine over the clip's 0.5 s, silent at both ends. A new length must be changed
        // here too.
        float swell = std::sin(Engine::kPi * t / 0.5f);
        return 0.3f * swell * Oscillator(Wave::Noise, t * 2500.0) +
               0.15f * swell * Oscillator(Wave::Sine, 420.0 * t - 240.0 * t * t);
    });
}

}  // namespace

std::shared_ptr<Engine::AudioClip> Get(std::string_view name) {
    // The transparent comparison lets find take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    std::shared_ptr<Engine::AudioClip> clip;
    if (name == "EngineHum") clip = EngineHum();
    else if (name == "Explosion") clip = Explosion();
    else if (name == "Click") clip = Click();
    else if (name == "MusicLoop") clip = MusicLoop();
    else if (name == "ForsageRoar") clip = ForsageRoar();
    else if (name == "PlasmaPick") clip = PlasmaPick();
    else if (name == "Thump") clip = Thump();
    else if (name == "Zap") clip = Zap();
    else if (name == "Thunder") clip = Thunder();
    else if (name == "Laser") clip = Laser();
    else if (name == "MapWhoosh") clip = MapWhoosh();
    // A failure is not cached, so asking again for an unknown name logs again. A new sound needs
    // its own branch above.
    if (!clip) {
        Engine::Log::Error("[Sounds] No sound \"" + std::string(name) + "\"");
        return nullptr;
    }
    clips.emplace(std::string(name), clip);
    return clip;
}

Engine::AudioMixer& Mixer() {
    // Built on the first call and then shared, so its address may be kept. The exposed names are
    // matched as text by the settings that change the volumes.
    static Engine::AudioMixer mixer = [] {
        Engine::AudioMixer m;
        m.ExposeVolume("MusicVolume", m.AddGroup("Music"));
        m.ExposeVolume("SoundsVolume", m.AddGroup("Sounds"));
        return m;
    }();
    return mixer;
}

}  // namespace Content::Sounds

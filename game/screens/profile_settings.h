#pragma once
// The device settings of the player's profile in effect: at start it applies the saved language and the
// music and sound switches, and the settings screen applies every later change through it. It keeps the
// mixer's levels as they were made, so that a switch turned back on restores them. Lives in the
// director's "System" scene under the name "ProfileSettings".
//
// Lifecycle:
//   1. OnInitiated        the mixer's levels of music and sound, read once (or at Awake, outside a
//                         director)
//   2. InjectDependencies the player's profile
//   3. OnStageDataLoaded  the saved language, music and sound applied (before anything is shown)
//   4. OnDestroy          the mixer left at its levels as read (it outlives the game: a game started
//                         again in this process reads them afresh)
#include <string>

#include "engine/event.h"
#include "game/rich_notified.h"

namespace Engine {
class AudioMixer;
}

namespace Velorin {

class Player;

class ProfileSettings : public RichNotified {
public:
    // --- template data ---
    Engine::AudioMixer* mixer = nullptr;  // a service that outlives the game
    std::string musicVolumeParameter = "MusicVolume";
    std::string soundVolumeParameter = "SoundVolume";

    // The levels while switched on (dB), read from the mixer at creation.
    float musicOnVolume = 0;
    float soundOnVolume = 0;

    // The in-game controls follow these (the screen of a run listens).
    Engine::Event<> ControlsSideChanged;
    Engine::Event<> StickChanged;
    Engine::Event<> BloomChanged;

    // The one of the world's director, or null.
    static ProfileSettings* Of(const Engine::World& world);

    // Applies the profile: the record's language (when it is one of the list), music and sound.
    void Apply();
    // Music and sound at their levels, or silent.
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    // Switches the world's texts to a language of the list and stores it in the player's record; false
    // (with a line), and no change, when it cannot be used. The caller saves the profile.
    static bool SwitchLanguage(Engine::World& world, Player* player, const std::string& code);

    void OnStageDataLoaded() override;

protected:
    void OnInitiated() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void ReadLevels();
    void SetVolume(const std::string& parameter, float db);
    bool levelsRead_ = false;
};

}  // namespace Velorin

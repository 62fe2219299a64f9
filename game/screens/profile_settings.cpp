/*
 * Carries the saved music, sound and language choices from the profile to the mixer and the
 * localization. The mixer's levels are captured once, by whichever of OnInitiated and Awake comes
 * first, and SetMusicOn and SetSoundOn write those captured values back when a switch is on. Apply
 * must therefore come after the capture.
 */
#include "game/screens/profile_settings.h"

#include "engine/audio/audio_mixer.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "platform/localization.h"

namespace Velorin {

ProfileSettings* ProfileSettings::Of(const Engine::World& world) {
    Framework::Director* director = Framework::Director::Of(world);
    return director ? director->Get<ProfileSettings>("ProfileSettings") : nullptr;
}

// Before the stage applies the profile, which may silence them.
void ProfileSettings::OnInitiated() { ReadLevels(); }
void ProfileSettings::Awake() { ReadLevels(); }

void ProfileSettings::ReadLevels() {
    // Without a mixer the flag stays false, so a later call can still read. A second read is
    // refused because a channel switched off by then would hand over silence as its level for
    // "on".
    if (levelsRead_ || !mixer) return;
    levelsRead_ = true;
    mixer->GetFloat(musicVolumeParameter, musicOnVolume);
    mixer->GetFloat(soundVolumeParameter, soundOnVolume);
}

void ProfileSettings::OnDestroy() {
    // Levels that were never read must not be written over the mixer's own.
    if (!levelsRead_) return;
    SetMusicOn(true);
    SetSoundOn(true);
}

void ProfileSettings::OnStageDataLoaded() { Apply(); }

void ProfileSettings::Apply() {
    std::shared_ptr<PlayerProfile> profile = player ? player->profile : nullptr;
    if (!profile) return;
    SetMusicOn(profile->musicOn);
    SetSoundOn(profile->soundOn);
    Platform::Localization* localization = Platform::Localization::Of(world());
    const auto& data = profile->playerData;
    // Music and sound are already applied here; a record without a language leaves the current
    // one.
    if (!localization || !data || !data->language || data->language->empty()) return;
    const std::string& code = *data->language;
    if (code == localization->CurrentLanguageCode()) return;
    if (!localization->HasLanguage(code)) {
        Engine::Log::Warning("[ProfileSettings] The saved language " + Engine::Quoted(code) + " is not offered: " +
                             Engine::Quoted(localization->CurrentLanguageCode()) + " is shown");
        return;
    }
    localization->SetCurrentLanguage(code);
}

void ProfileSettings::SetVolume(const std::string& parameter, float db) {
    if (mixer) mixer->SetFloat(parameter, db);
}

void ProfileSettings::SetMusicOn(bool on) { SetVolume(musicVolumeParameter, on ? musicOnVolume : Engine::kSilentDb); }

void ProfileSettings::SetSoundOn(bool on) { SetVolume(soundVolumeParameter, on ? soundOnVolume : Engine::kSilentDb); }

bool ProfileSettings::SwitchLanguage(Engine::World& world, Player* player, const std::string& code) {
    Platform::Localization* localization = Platform::Localization::Of(world);
    if (!localization) {
        Engine::Log::Error("[ProfileSettings] No localization: the language stays");
        return false;
    }
    // A code that is already current skips the switch but is still stored, so a record that had no
    // language gets one. A refused code returns before the record is touched.
    if (code != localization->CurrentLanguageCode() && !localization->SetCurrentLanguage(code)) return false;
    if (player) player->SetLanguage(code);
    return true;
}

}  // namespace Velorin

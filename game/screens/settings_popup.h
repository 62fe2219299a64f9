#pragma once
// The settings, reached from the pause: music, sound, bloom, vibration, the side of the turn controls and
// the stick, each written into the player's profile and in effect at once; the build's version and the
// player's id (a tap copies it); the language; the removal of adverts; the Google link of the account; the
// deletion of the profile. The profile is saved once per visit, when the popup has gone, and only when a
// switch changed.
//
// Lifecycle:
//   1. Awake      the version shown; the levels music and sound return to; the copy label's colour; the
//                 spinner hidden; the accounts taken
//   2. OnGet      the game paused; from and to the top; the link found; everything drawn; follows the
//                 removal of adverts and the link
//   3. Closed     with Close (its close button, the back key): back to the pause
//   4. OnReturn   the game resumed; stops following; saves when something changed
#include <functional>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/handle.h"
#include "engine/render/sprite.h"
#include "game/popup.h"

namespace Engine {
class GameObject;
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
class Localize;
class Pool;
class Sprites;
}  // namespace Framework
namespace Platform {
class Auth;
}

namespace Velorin {

class GoogleSync;
class ProfileSettings;

class SettingsPopup : public Popup {
public:
    // --- template data: parts of the popup's own tree ---
    Engine::GameObject* playerIdGo = nullptr;  // the id and its copy sign, shown once there is an id
    Engine::Label* playerIdLabel = nullptr;
    Framework::Localize* tapToCopyLocalize = nullptr;
    Engine::Label* tapToCopyLabel = nullptr;
    Engine::Label* versionLabel = nullptr;
    Engine::Label* icons8Label = nullptr;
    Engine::GameObject* forAuthedGo = nullptr;
    Engine::Image* curLanguageImage = nullptr;
    Framework::Localize* curLanguageLocalize = nullptr;
    Engine::Image* musicButtonImage = nullptr;
    Engine::Image* soundButtonImage = nullptr;
    Engine::Image* bloomButtonImage = nullptr;
    Engine::Image* controlButtonImage = nullptr;
    Engine::Image* vibrationButtonImage = nullptr;
    Engine::Image* stickButtonImage = nullptr;
    std::shared_ptr<Engine::Sprite> musicOnSprite, musicOffSprite, soundOnSprite, soundOffSprite, bloomOnSprite,
        bloomOffSprite, vibrationOnSprite, vibrationOffSprite, stickOnSprite, stickOffSprite;
    Engine::GameObject* removeAdsGo = nullptr;
    Engine::Color copiedColor = Engine::Color::FromBytes(46, 214, 160);
    Engine::GameObject* spinnerGo = nullptr;
    GoogleSync* googleSync = nullptr;  // null: the first in the popup's tree when it is got, if any
    Framework::Button* googleSyncButton = nullptr;
    // The store's purchase of the removal of adverts.
    std::function<void()> buyRemoveAds;

    // --- state ---
    Platform::Auth* auth = nullptr;  // a service that outlives the popup
    bool dirty = false;
    Engine::Handle<Framework::Pool> popups;
    Engine::Handle<Framework::Sprites> languages;
    Engine::Handle<ProfileSettings> profileSettings;
    float initMusicVolume = 0;  // dB
    float initSfxVolume = 0;
    Engine::Color tapColor;

    // Gets "Settings" from the world's "Popups" pool; null when it cannot (said in the log).
    static SettingsPopup* Show(Engine::World& world);

    void OnMusicButtonClick();
    void OnSoundButtonClick();
    void OnBloomButtonClick();
    void OnVibrationButtonClick();
    void OnControlButtonClick();
    void OnStickButtonClick();
    void OnLanguageButtonClick();
    void OnRemoveAdsButtonClick();
    void OnCopyPlayerIdButtonClick();
    void OnSyncButtonClick();
    void OnDeleteButtonClick();
    // A plain pulse of the device.
    void FakeClick();
    // Draws every switch and label from the profile.
    void Refresh();

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;

private:
    PlayerProfile* Profile() const;
    void FindLink();
    void Follow(bool on);
    void ShowSyncing(bool syncing);
    // Leaves downward to another popup and comes back when that one closes.
    void LeaveFor(const char* family);
};

}  // namespace Velorin

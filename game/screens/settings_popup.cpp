/*
 * Keeps the player's profile, the popup's widgets and the live settings in step. A switch flips
 * its profile field, sets dirty and calls Refresh, which redraws from the profile and not from the
 * click. Awake takes what lasts for the object's life, while OnGet and OnReturn bracket one visit,
 * pairing subscriptions and deciding on the save. The result left on Gear steers the exit: Close
 * opens the pause, while Agree marks a departure to another popup.
 */
#include "game/screens/settings_popup.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/button.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/sprites.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/online/google_sync.h"
#include "game/screens/pause_popup.h"
#include "game/screens/popups_pool.h"
#include "game/screens/profile_settings.h"
#include "game/vibrate.h"
#include "platform/clipboard.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_app.h"
#include "platform/localization.h"
#include "platform/vibration.h"

namespace Velorin {
namespace {

using Framework::PopupGear;

void ShowSprite(Engine::Image* image, bool on, const std::shared_ptr<Engine::Sprite>& onSprite,
                const std::shared_ptr<Engine::Sprite>& offSprite) {
    if (image) image->sprite = on ? onSprite : offSprite;
}

void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

SettingsPopup* SettingsPopup::Show(Engine::World& world) {
    Framework::Pool* pool = PopupsPool(world, "SettingsPopup");
    return pool ? pool->Get<SettingsPopup>("Settings") : nullptr;
}

void SettingsPopup::Awake() {
    Popup::Awake();
    Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    ::Build* build = d && d->build ? d->build.Get() : world().FindObjectOfType<::Build>(true);
    // With no build found the label is emptied, so text from the template does not pass for a
    // version.
    if (versionLabel) versionLabel->SetText(build ? build->FullVersion() : std::string());
    profileSettings = ProfileSettings::Of(world());
    if (ProfileSettings* settings = profileSettings.Get()) {
        initMusicVolume = settings->musicOnVolume;
        initSfxVolume = settings->soundOnVolume;
    }
    // Taken before a copy can recolour the label; OnGet puts it back on each visit.
    if (tapToCopyLabel) tapColor = tapToCopyLabel->color;
    SetShown(spinnerGo, false);
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    auth = cloud ? cloud->auth : nullptr;
}

// Searches only while no link is known, so a link set in the template or found on an earlier visit
// is kept. It has to run before Follow, which subscribes to the link's events.
void SettingsPopup::FindLink() {
    if (!googleSync) googleSync = gameObject().GetComponentInChildren<GoogleSync>(true);
    // Without a link there is nothing to press.
    SetShown(googleSyncButton ? &googleSyncButton->gameObject() : nullptr, googleSync != nullptr);
}

void SettingsPopup::InjectDependencies() {
    Popup::InjectDependencies();
    // Without a director both handles keep what they had; while popups is empty, LeaveFor does
    // nothing.
    if (!director) return;
    popups = director->Get<Framework::Pool>("Popups");
    languages = director->Get<Framework::Sprites>("Languages");
}

PlayerProfile* SettingsPopup::Profile() const { return playerProfile.get(); }

void SettingsPopup::OnGet() {
    Popup::OnGet();
    Gear->SetFrom(PopupGear::Side::Up);
    Gear->SetTo(PopupGear::Side::Up);
    // The back key leaves as the close button does, whatever the last visit ended with.
    Gear->SetResult(PopupGear::Result::Close);
    dirty = false;
    Refresh();
    // Only Close leads back to the pause. LeaveFor sets Agree, so the pause does not open over the
    // popup that takes this one's place.
    Gear->Closed.Subscribe([this](PopupGear*, PopupGear::Result result) {
        if (result == PopupGear::Result::Close) PausePopup::Show(world());
    });
    if (tapToCopyLocalize) tapToCopyLocalize->SetTerm("TapToCopy");
    if (tapToCopyLabel) tapToCopyLabel->color = tapColor;
    FindLink();
    // Subscribing and resetting the spinner come before the link's own Refresh, so an event raised
    // during that call is heard and its effect on the spinner is not overwritten.
    Follow(true);
    ShowSyncing(false);
    if (googleSync) googleSync->Refresh();
    SetShown(forAuthedGo, auth && auth->CurrentUser().has_value());
}

void SettingsPopup::OnReturn() {
    Popup::OnReturn();
    Follow(false);
    // The switches only change the profile in memory and set dirty; this is where the changes are
    // written, once, however many there were.
    if (dirty && player) player->SaveCache();
    dirty = false;
}

// Drops the old subscriptions first in both directions, so Follow(true) called twice still leaves
// one handler for each event. The player and the link are handled apart: a missing player does not
// keep the link from being followed.
void SettingsPopup::Follow(bool on) {
    if (Player* p = player.Get()) {
        p->RemoveAdsChanged.UnsubscribeOwner(this);
        if (on) {
            // The event tells only of later changes, so the present state is drawn here.
            SetShown(removeAdsGo, !p->IsAdsRemoved());
            p->RemoveAdsChanged.Subscribe([this](bool removed) { SetShown(removeAdsGo, !removed); }, this);
        }
    }
    if (!googleSync) return;
    for (auto* e : {&googleSync->Started, &googleSync->Completed, &googleSync->Failed}) e->UnsubscribeOwner(this);
    if (!on) return;
    googleSync->Started.Subscribe([this] { ShowSyncing(true); }, this);
    googleSync->Completed.Subscribe([this] { ShowSyncing(false); }, this);
    googleSync->Failed.Subscribe([this] { ShowSyncing(false); }, this);
}

void SettingsPopup::ShowSyncing(bool syncing) {
    // The button and the spinner take turns. Without a link the button is left alone, hidden as
    // FindLink set it.
    if (googleSyncButton && googleSync) SetShown(&googleSyncButton->gameObject(), !syncing);
    SetShown(spinnerGo, syncing);
}

void SettingsPopup::Refresh() {
    PlayerProfile* profile = Profile();
    if (profile) {
        ShowSprite(musicButtonImage, profile->musicOn, musicOnSprite, musicOffSprite);
        ShowSprite(soundButtonImage, profile->soundOn, soundOnSprite, soundOffSprite);
        // The field is the reverse of the picture: bloom counts as on while sharpOn is false.
        ShowSprite(bloomButtonImage, !profile->sharpOn, bloomOnSprite, bloomOffSprite);
        ShowSprite(vibrationButtonImage, profile->vibrationOn, vibrationOnSprite, vibrationOffSprite);
        ShowSprite(stickButtonImage, profile->stickOn, stickOnSprite, stickOffSprite);
        // Mirrored when the controls are on the left.
        if (controlButtonImage) {
            Engine::Vector3 scale = controlButtonImage->transform().localScale();
            // Taking the absolute value first makes the result the same however often this runs: a
            // scale of -1 becomes 1 for the right side and stays -1 for the left.
            scale.x = (profile->turnControlsOnRight ? 1.0f : -1.0f) * std::abs(scale.x);
            controlButtonImage->transform().SetLocalScale(scale);
        }
    }
    if (Platform::Localization* localization = Platform::Localization::Of(world())) {
        const std::string language = localization->CurrentLanguage();
        if (curLanguageImage) curLanguageImage->sprite = languages ? languages->Get(language) : nullptr;
        if (curLanguageLocalize) curLanguageLocalize->SetTerm("Languages/" + language);
    }
    Player* p = player.Get();
    // An id that is unset and one that is empty both count as none, and the whole id block is
    // hidden.
    const bool hasId = p && p->Id && !p->Id->empty();
    if (playerIdLabel && hasId) playerIdLabel->SetText(*p->Id);
    SetShown(playerIdGo, hasId);
}

// The pattern of all six switches: flip the field, pass it on, mark the visit dirty, redraw.
// Without a profile nothing flips and dirty stays as it was.
void SettingsPopup::OnMusicButtonClick() {
    if (PlayerProfile* profile = Profile()) {
        profile->musicOn = !profile->musicOn;
        if (profileSettings) profileSettings->SetMusicOn(profile->musicOn);
        dirty = true;
    }
    Refresh();
}

void SettingsPopup::OnSoundButtonClick() {
    if (PlayerProfile* profile = Profile()) {
        profile->soundOn = !profile->soundOn;
        if (profileSettings) profileSettings->SetSoundOn(profile->soundOn);
        dirty = true;
    }
    Refresh();
}

void SettingsPopup::OnBloomButtonClick() {
    if (PlayerProfile* profile = Profile()) {
        profile->sharpOn = !profile->sharpOn;
        // The event carries no value, so the field has to be flipped before it is raised; the same
        // holds for the controls' side and the stick.
        if (profileSettings) profileSettings->BloomChanged.Invoke();
        dirty = true;
    }
    Refresh();
}

void SettingsPopup::OnVibrationButtonClick() {
    if (PlayerProfile* profile = Profile()) {
        profile->vibrationOn = !profile->vibrationOn;
        // Pulses only when switched on, and after the flip, so the profile handed over already
        // allows vibration.
        if (profile->vibrationOn) Vibrate(world(), profile, 50, 30);
        dirty = true;
    }
    Refresh();
}

void SettingsPopup::OnControlButtonClick() {
    if (PlayerProfile* profile = Profile()) {
        profile->turnControlsOnRight = !profile->turnControlsOnRight;
        if (profileSettings) profileSettings->ControlsSideChanged.Invoke();
        dirty = true;
    }
    Refresh();
}

void SettingsPopup::OnStickButtonClick() {
    if (PlayerProfile* profile = Profile()) {
        profile->stickOn = !profile->stickOn;
        if (profileSettings) profileSettings->StickChanged.Invoke();
        dirty = true;
    }
    Refresh();
}

// Goes straight to the device's service without reading vibrationOn.
void SettingsPopup::FakeClick() {
    if (Platform::Vibration* vibration = Platform::Vibration::Of(world())) vibration->Vibrate(kVibrationDuration);
}

// The other popup is got before this one starts to close, so if it cannot be had the settings
// simply stay open.
void SettingsPopup::LeaveFor(const char* family) {
    Framework::Pool* pool = popups.Get();
    Popup* next = pool ? pool->Get<Popup>(family) : nullptr;
    if (!next) return;
    // Back once the other one has gone, so that this one has surely left by then.
    next->Gear->Unpresented.Subscribe([pool = popups](PopupGear*, PopupGear::Result) {
        if (pool) pool->Get<SettingsPopup>("Settings");
    });
    Gear->SetFrom(PopupGear::Side::Down);
    Gear->SetTo(PopupGear::Side::Down);
    // Has to be set before Close, as the Closed handler from OnGet reads the result.
    Gear->SetResult(PopupGear::Result::Agree);
    Gear->Close(true);
}

void SettingsPopup::OnLanguageButtonClick() { LeaveFor("Languages"); }

void SettingsPopup::OnDeleteButtonClick() { LeaveFor("DeleteProfile"); }

void SettingsPopup::OnRemoveAdsButtonClick() {
    if (buyRemoveAds) buyRemoveAds();
    else Engine::Log::Error("[SettingsPopup] There is no store to remove the adverts");
}

void SettingsPopup::OnCopyPlayerIdButtonClick() {
    Player* p = player.Get();
    // Without an id the label must not claim a copy, so nothing changes.
    if (!p || !p->Id || p->Id->empty()) return;
    if (Platform::Clipboard* clipboard = Platform::Clipboard::Of(world())) clipboard->SetText(*p->Id);
    // The copied text and colour stay until the next OnGet restores them.
    if (tapToCopyLocalize) tapToCopyLocalize->SetTerm("Copied");
    if (tapToCopyLabel) tapToCopyLabel->color = copiedColor;
}

void SettingsPopup::OnSyncButtonClick() {
    if (googleSync) googleSync->OnClickButtonSync();
}

}  // namespace Velorin

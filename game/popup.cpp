/*
 * Keeps the game stopped while a pausing popup is out: leaving the pool asks the director to stop,
 * going back asks it to play, and both move the showing counter that outside holders compare
 * against.
 */
#include "game/popup.h"

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "framework/director.h"
#include "framework/popup_gear.h"

namespace Velorin {

void Popup::Awake() {
    RichPoolable::Awake();
    Gear = GetComponent<Framework::PopupGear>();
    audioSource = GetComponent<Engine::AudioSource>();
}

bool Popup::IsShown() const {
    using Stage = Framework::PopupGear::Stage;
    return gameObject().activeInHierarchy() && Gear &&
           (Gear->CurrentStage == Stage::Presenting || Gear->CurrentStage == Stage::Presented);
}

void Popup::InjectDependencies() {
    RichPoolable::InjectDependencies();
    musicThemes = director ? director->Get<Engine::AudioSource>("Game") : nullptr;
}

void Popup::OnGet() {
    ++showing_;
    RichPoolable::OnGet();
    if (audioSource) audioSource->Play();
    if (!pause || !director) return;
    director->Stop();
    if (musicPause && director->InPause() && musicThemes) musicThemes->Stop();
}

void Popup::OnReturn() {
    ++showing_;
    RichPoolable::OnReturn();
    if (!pause || !director) return;
    director->Play();
    // Another pausing popup may still hold the director in pause, so the music waits until the
    // pause has really ended.
    if (musicPause && !director->InPause() && musicThemes) musicThemes->Play();
}

}  // namespace Velorin

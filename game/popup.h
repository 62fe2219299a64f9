#pragma once
// The game-side base of every popup: the shared references (taken at the first get), an opening sound,
// and optionally a pause of the game, and of the music, while it is shown. The director counts pause
// requests, so two pausing popups keep the game paused until both are gone.
#include "game/rich_poolable.h"

namespace Engine {
class AudioSource;
}
namespace Framework {
class PopupGear;
}

namespace Velorin {

class Popup : public RichPoolable {
public:
    Framework::PopupGear* Gear = nullptr;  // on this object
    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::Handle<Engine::AudioSource> musicThemes;  // the music player of the object "Game"
    bool pause = false;
    bool musicPause = false;

    // Out of the pool and not on its way back: sliding in or shown.
    bool IsShown() const;

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;
};

}  // namespace Velorin

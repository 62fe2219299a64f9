#pragma once
// The game-side base of every popup: the shared references (taken at the first get), an opening sound,
// and optionally a pause of the game, and of the music, while it is shown. The director counts pause
// requests, so two pausing popups keep the game paused until both are gone.
#include <cstdint>

#include "engine/handle.h"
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
    // Counts gets and returns: a number taken while the popup is out names that one showing and no longer
    // matches once the popup is given back.
    uint64_t Showing() const { return showing_; }

protected:
    void Awake() override;

private:
    uint64_t showing_ = 0;
};

// One showing of a popup, held by whoever waits on it (an answer, another popup): null once that showing
// is over, so nothing touches a popup that was closed, even when it is out again for someone else.
template <class T>
class PopupShowing {
public:
    PopupShowing() = default;
    explicit PopupShowing(T* popup) : popup_(popup), showing_(popup ? popup->Showing() : 0) {}
    T* Get() const {
        T* popup = popup_.Get();
        return popup && popup->Showing() == showing_ ? popup : nullptr;
    }

private:
    Engine::Handle<T> popup_;
    uint64_t showing_ = 0;
};

}  // namespace Velorin

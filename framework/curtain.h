#pragma once
// The full-screen cover of scene transitions. At start-up it shows the logo animation and the social
// buttons, covers the loading of the game's scenes with a spinner, a tip and an optional message, and
// waits for the player's tap on its play button; later its bars sweep in and out over restarts, and it
// is the menu cover opened from the pause popup. The director drives it through Open, CanClose, Close
// and its state. All of it runs on real time, so it works while the game is paused.
//
// Every reference is optional: a curtain without pictures still goes through its states.
//
// Lifecycle:
//   1. Awake        hides the play button, tips, spinner, logo effect and animation and the social
//                   buttons; takes its own sound; shows the logo picture
//   2. LogoEffect   logo animation and particles; the measuring effect's end shows the social buttons
//   3. Open -> In -> Opened; CanClose shows the play button; a tap sets Closed (the cover stays for the
//      caller); Close -> Out -> Closed hides the curtain's object
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class Animator;
class AudioSource;
class GameObject;
class Label;
}  // namespace Engine

namespace Framework {

class AnimatedBars;
class Button;
class Effect;
class Localize;

class Curtain : public Engine::Component {
public:
    enum class State { Closed = 0, In = 1, Opened = 2, Out = 3 };

    State CurState = State::Closed;

    // Template references: parts of the curtain's own tree, built under it.
    Engine::GameObject* logoGo = nullptr;  // the logo picture (with the far and flash layers)
    Effect* logoEffect = nullptr;          // the logo's particles
    Effect* measureTimeEffect = nullptr;   // its life is the length of the logo sequence
    Engine::Animator* logoAnimator = nullptr;  // plays "Play"
    Engine::GameObject* socialButtonsGo = nullptr;
    std::vector<Button*> socialButtons;
    AnimatedBars* animatedBars = nullptr;
    Localize* messageLocalize = nullptr;
    Engine::GameObject* spinnerGo = nullptr;  // carries a Button for its jelly
    Engine::Label* tipsLabel = nullptr;
    Button* playButton = nullptr;  // its click is bound to OnPlayButtonClick at creation
    Engine::GameObject* farGo = nullptr;
    Engine::GameObject* flashGo = nullptr;
    // Elsewhere in the scene: switched off while the curtain covers a paused game.
    Engine::Handle<Engine::Component> audioListener;
    bool animateInOut = false;
    Engine::AudioSource* audioSource = nullptr;  // the curtain's own sound, taken at creation
    bool firstTime = false;  // no signed-in user when last opened
    bool fromPause = false;
    std::function<void()> onClose;

    bool IsOpened() const { return CurState != State::Closed; }

    // Plays the logo; logoCompleted runs when the logo sequence has finished (at once without one).
    void LogoEffect(std::function<void()> logoCompleted);
    // Covers the screen; ignored while In (onComplete is then not called). Ends in Opened, at once or
    // when the bars are in. showProgress is accepted and not used.
    void Open(bool animateInOut, std::optional<std::string> messageLocalizeTerm, bool showProgress,
              std::function<void()> onComplete = {});
    // Loading is done: the play button replaces the spinner.
    void CanClose();
    // Uncovers the screen; ignored while Out. Ends in Closed, at once or when the bars are out.
    void Close(std::function<void()> onComplete = {});
    void OnPlayButtonClick();
    // The menu cover over a paused game; the play button leaves it and calls onClose.
    void OpenFromPause(std::function<void()> onClose);
    // A cover for recording the screen (a development key toggles it with Close).
    void OpenForVideo();
    // A random tip from the terms "Tips/T_<i>", i from 1.
    void ReloadTips();

protected:
    void Awake() override;

private:
    void HideAtCreation();
    void CompleteOpen(const std::function<void()>& onComplete);
    void CompleteClose(const std::function<void()>& onComplete);
    void JellifySpinner();
    // The common part of the pause and video covers: no message, bars or tips; In and shown.
    void CoverWithLogo(bool withBackground);
    Engine::Routine SocialButtons_Routine();
};

}  // namespace Framework

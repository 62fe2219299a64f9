#pragma once
// The full-screen cover of scene transitions. The director drives it through Open, CanClose, Close and
// its state; the application starts its logo.
#include <functional>
#include <optional>
#include <string>

#include "engine/component.h"

namespace Framework {

class Curtain : public Engine::Component {
public:
    enum class State { Closed = 0, In = 1, Opened = 2, Out = 3 };

    State CurState = State::Closed;
    bool IsOpened() const { return CurState != State::Closed; }

    // Plays the logo; logoCompleted runs when it has finished.
    void LogoEffect(std::function<void()> logoCompleted);
    // Covers the screen; ignored while In. Ends in Opened (at once, or when the bars are in if animated).
    void Open(bool animateInOut, std::optional<std::string> messageLocalizeTerm, bool showProgress,
              std::function<void()> onComplete = {});
    // Loading is done: the play button replaces the spinner.
    void CanClose();
    // Uncovers the screen; ignored while Out. Ends in Closed.
    void Close(std::function<void()> onComplete = {});
    void OnPlayButtonClick();

    bool playButtonShown = false;
    bool animateInOut = false;
    // Seconds of real time the logo and the bars take.
    float logoSeconds = 1.0f;
    float barsSeconds = 0.5f;

protected:
    void Awake() override;

private:
    Engine::Routine AfterRealSeconds(float seconds, std::function<void()> then);
    void CompleteOpen(std::function<void()> onComplete);
    void CompleteClose(std::function<void()> onComplete);
};

}  // namespace Framework

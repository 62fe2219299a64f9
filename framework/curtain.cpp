#include "framework/curtain.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace Framework {

void Curtain::Awake() { playButtonShown = false; }

Engine::Routine Curtain::AfterRealSeconds(float seconds, std::function<void()> then) {
    co_await Engine::RealSeconds{seconds};
    if (then) then();
}

void Curtain::LogoEffect(std::function<void()> logoCompleted) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    StartRoutine(AfterRealSeconds(logoSeconds, std::move(logoCompleted)));
}

void Curtain::Open(bool animate, std::optional<std::string> messageLocalizeTerm, bool showProgress,
                   std::function<void()> onComplete) {
    if (CurState == State::In) return;
    playButtonShown = false;
    animateInOut = animate;
    CurState = State::In;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (!animateInOut) CompleteOpen(std::move(onComplete));
    else StartRoutine(AfterRealSeconds(barsSeconds, [this, onComplete] { CompleteOpen(onComplete); }));
}

void Curtain::CompleteOpen(std::function<void()> onComplete) {
    CurState = State::Opened;
    Engine::Log::Info("[Curtain] Opened");
    if (onComplete) onComplete();
}

void Curtain::CanClose() { playButtonShown = true; }

void Curtain::OnPlayButtonClick() {
    playButtonShown = false;
    CurState = State::Closed;
}

void Curtain::Close(std::function<void()> onComplete) {
    if (CurState == State::Out) return;
    CurState = State::Out;
    if (!animateInOut || !gameObject().activeInHierarchy()) CompleteClose(std::move(onComplete));
    else StartRoutine(AfterRealSeconds(barsSeconds, [this, onComplete] { CompleteClose(onComplete); }));
}

void Curtain::CompleteClose(std::function<void()> onComplete) {
    gameObject().SetActive(false);
    CurState = State::Closed;
    Engine::Log::Info("[Curtain] Closed");
    if (onComplete) onComplete();
}

}  // namespace Framework

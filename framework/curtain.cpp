/*
 * Drives the cover through Closed, In, Opened and Out, switching its parts on and off with
 * null-tolerant helpers. Open and Close either finish at once or hand their completion to the
 * bars, and both ways meet in CompleteOpen or CompleteClose, which set the final state before
 * calling back. The pause and video covers go another way, through CoverWithLogo and then
 * LogoEffect, and stay In. CurState is what a waiting caller watches, while fromPause and
 * animateInOut carry choices from the opening to the later tap or close.
 */
#include "framework/curtain.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/animated_bars.h"
#include "framework/button.h"
#include "framework/effect.h"
#include "framework/localize.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_app.h"
#include "platform/localization.h"

namespace Framework {
namespace {

void Show(Engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
template <class C>
void Show(C* component, bool shown) {
    if (component) Show(&component->gameObject(), shown);
}

bool SignedIn(const Engine::World& world) {
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world);
    return cloud && cloud->auth && cloud->auth->CurrentUser().has_value();
}

}  // namespace

void Curtain::Awake() {
    HideAtCreation();
    audioSource = GetComponent<Engine::AudioSource>();
    Show(logoGo, true);
    if (playButton) playButton->Clicked.Subscribe([this](Button*) { OnPlayButtonClick(); }, this);
}

void Curtain::HideAtCreation() {
    Show(playButton, false);
    Show(tipsLabel, false);
    Show(spinnerGo, false);
    Show(logoEffect, false);
    Show(logoAnimator, false);
    Show(socialButtonsGo, false);
    for (Button* b : socialButtons) Show(b, false);
}

void Curtain::JellifySpinner() {
    if (!spinnerGo) return;
    if (auto* button = spinnerGo->GetComponent<Button>()) button->Jellify(1);
}

// --- logo ---

void Curtain::LogoEffect(std::function<void()> logoCompleted) {
    Show(logoAnimator, true);
    Show(logoEffect, true);
    if (logoAnimator) logoAnimator->Play("Play", 0);
    if (logoEffect) logoEffect->Play(nullptr);
    auto completed = [this, logoCompleted = std::move(logoCompleted)] {
        Show(socialButtonsGo, true);
        if (gameObject().activeInHierarchy()) StartRoutine(SocialButtons_Routine());
        if (audioSource) audioSource->Play();
        if (logoCompleted) logoCompleted();
    };
    // Shown first, so the test below can fail only through a missing effect or a hidden parent;
    // completed then runs at once.
    Show(measureTimeEffect, true);
    if (measureTimeEffect && measureTimeEffect->gameObject().activeInHierarchy()) measureTimeEffect->Play(completed);
    else completed();  // nothing measures the sequence: it is over
}

Engine::Routine Curtain::SocialButtons_Routine() {
    for (Button* b : socialButtons) {
        // The pause comes before the null test, so an empty entry still takes its 0.1 s; three
        // buttons appear after roughly 0.1, 0.2 and 0.3 s.
        co_await Engine::RealSeconds{0.1};
        if (!b) continue;
        Show(b, true);
        co_await Engine::NextFrame{};
        b->Jellify(1);
    }
}

void Curtain::ReloadTips() {
    Platform::Localization* localization = Platform::Localization::Of(world());
    if (!tipsLabel || !localization) return;
    int count = static_cast<int>(localization->GetTermsList("Tips").size());
    if (count == 0) {
        tipsLabel->SetText({});
        return;
    }
    // Tips are numbered from 1: with three terms the bounds passed are 1 and 4, the upper one
    // meant as exclusive, giving T_1 to T_3.
    int i = world().random().Range(1, count + 1);
    tipsLabel->SetText("<sprite=\"Exclamation\" index=0>" + localization->Translate(Engine::Format("Tips/T_{0}", i)));
}

// --- open and close ---

void Curtain::Open(bool animate, std::optional<std::string> messageLocalizeTerm, bool /*showProgress*/,
                   std::function<void()> onComplete) {
    // Cleared even when the call is then ignored, so a later tap takes the plain branch of
    // OnPlayButtonClick.
    fromPause = false;
    if (CurState == State::In) return;
    firstTime = !SignedIn(world());
    Show(playButton, false);
    animateInOut = animate;
    if (!animateInOut) JellifySpinner();
    Show(spinnerGo, !animateInOut);
    Show(socialButtonsGo, !animateInOut);
    if (messageLocalize) messageLocalize->SetTerm(messageLocalizeTerm.value_or(std::string()));
    Show(messageLocalize, messageLocalizeTerm.has_value());
    ReloadTips();
    Show(tipsLabel, true);
    // Set before the bars start, so a completion that arrives inside Present still leaves the
    // state at Opened.
    CurState = State::In;
    Show(&gameObject(), true);
    if (animateInOut && animatedBars) {
        Show(animatedBars, true);
        if (animatedBars->gameObject().activeInHierarchy()) {
            animatedBars->Present([this, onComplete = std::move(onComplete)] { CompleteOpen(onComplete); });
            return;
        }
    }
    CompleteOpen(onComplete);
}

void Curtain::CompleteOpen(const std::function<void()>& onComplete) {
    if (animateInOut) Show(logoGo, false);
    CurState = State::Opened;
    Engine::Log::Info("[Curtain] Opened");
    if (onComplete) onComplete();
}

void Curtain::CanClose() {
    Show(playButton, true);
    if (playButton) playButton->Jellify(1);
    Show(spinnerGo, false);
}

void Curtain::OnPlayButtonClick() {
    // After a pause cover the tap really closes; otherwise it only marks Closed and leaves the
    // object shown for the waiting caller to hide.
    if (fromPause) Close();
    else CurState = State::Closed;
    if (onClose) {
        // The callback is moved out and the member emptied before the call, so it runs once and
        // may itself set a new onClose.
        auto callback = std::move(onClose);
        onClose = nullptr;
        callback();
    }
}

void Curtain::Close(std::function<void()> onComplete) {
    if (CurState == State::Out) return;
    // Taking Out first makes a second Close during the sweep return without calling its
    // onComplete.
    CurState = State::Out;
    // Bars that cannot run (none, or hidden with the curtain) end the close at once.
    if (animateInOut && animatedBars && animatedBars->gameObject().activeInHierarchy()) {
        animatedBars->Unpresent([this, onComplete = std::move(onComplete)] { CompleteClose(onComplete); });
        return;
    }
    CompleteClose(onComplete);
}

void Curtain::CompleteClose(const std::function<void()>& onComplete) {
    Show(logoGo, false);
    Show(&gameObject(), false);
    Show(animatedBars, false);
    CurState = State::Closed;
    Engine::Log::Info("[Curtain] Closed");
    if (onComplete) onComplete();
}

void Curtain::OpenFromPause(std::function<void()> onCloseCallback) {
    fromPause = true;
    if (CurState == State::In) return;
    // With this off, the tap's Close skips the bars and hides the curtain at once.
    animateInOut = false;
    HideAtCreation();
    onClose = std::move(onCloseCallback);
    Show(playButton, true);
    Show(spinnerGo, false);
    Show(logoGo, true);
    CoverWithLogo(true);
    if (audioListener) audioListener->SetEnabled(false);
    LogoEffect(nullptr);
}

void Curtain::OpenForVideo() {
    if (CurState == State::In) return;
    Show(playButton, false);
    Show(spinnerGo, false);
    if (!animateInOut) JellifySpinner();
    Show(logoGo, !animateInOut);
    CoverWithLogo(false);
    LogoEffect(nullptr);
}

void Curtain::CoverWithLogo(bool withBackground) {
    Show(messageLocalize, false);
    Show(animatedBars, false);
    ReloadTips();
    // Neither cover moves on to Opened, so Open is ignored until a tap or Close ends the cover.
    CurState = State::In;
    // Shown here so that LogoEffect, called next, finds an active hierarchy for its routine and
    // measuring effect.
    Show(&gameObject(), true);
    Show(tipsLabel, false);
    Show(farGo, withBackground);
    Show(flashGo, withBackground);
}

}  // namespace Framework

/*
 * Turns the touches on one panel into enter, over, exit and repeat calls for several inner
 * buttons. The pointer events only record which fingers are on the panel; Update then asks Spot
 * which buttons they touch and compares that with the previous frame. StepTimers runs last, on the
 * fresh result. The per-button vectors share the index of innerButtons, so Update sizes them
 * before anything reads them. Press and Unpress bypass this state and call the handlers directly.
 */
#include "game/screens/multi_button.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"

namespace Velorin {
namespace {

void PlaySound(Framework::Button* button) {
    if (!button) return;
    if (auto* sound = button->GetComponent<Engine::AudioSource>()) sound->Play();
}

void SetState(Framework::Button* button, const char* state) {
    if (button) button->SetState(state);
}

}  // namespace

std::string MultiButton::InnerButton::Name() const { return rt ? rt->gameObject().name() : "123"; }

// The result points into innerButtons and is valid only until that vector changes. Of several
// buttons with the same name the first is found.
MultiButton::InnerButton* MultiButton::Find(const std::string& name) {
    for (InnerButton& inner : innerButtons)
        if (inner.Name() == name) return &inner;
    return nullptr;
}

Engine::RectTransform* MultiButton::GetInnerButton(const std::string& name) const {
    for (const InnerButton& inner : innerButtons)
        if (inner.Name() == name) return inner.rt.Get();
    return nullptr;
}

void MultiButton::OnPointerEnter(Engine::PointerEventData& e) { pointers_[e.pointerId] = e.position; }
void MultiButton::OnPointerExit(Engine::PointerEventData& e) { pointers_.erase(e.pointerId); }

void MultiButton::Enter(InnerButton& inner, bool repeat, Engine::Vector2 position) {
    if (inner.onEnter) inner.onEnter(repeat, position);
}

void MultiButton::Exit(InnerButton& inner, bool repeat) {
    if (inner.onExit) inner.onExit(repeat);
}

// Finds for each button the touch that holds it this frame. A touch counts only if its finger
// entered the panel, and the position tested is the current one, not the one where it entered.
void MultiButton::Spot() {
    for (auto& p : buttonsTouchPositions_) p.reset();
    for (const Engine::Touch& touch : world().input().touches()) {
        if (!pointers_.count(touch.fingerId)) continue;
        for (size_t i = 0; i < innerButtons.size(); ++i) {
            Engine::RectTransform* rt = innerButtons[i].rt.Get();
            // The first touch found on a button keeps it, so two fingers on one button count as
            // one press. One finger can hold several buttons where their rectangles overlap.
            if (buttonsTouchPositions_[i] || !rt || !rt->gameObject().activeInHierarchy()) continue;
            // The rectangle is in the button's own space, so the touch is converted before the
            // test.
            if (rt->rect().Contains(Engine::LocalPointOf(*rt, touch.position)))
                buttonsTouchPositions_[i] = touch.position;
        }
    }
}

void MultiButton::Update() {
    size_t n = innerButtons.size();
    buttonsTouchPositions_.resize(n);
    buttonsSpotted_.resize(n, 0);
    buttonsTimers_.resize(n);
    Spot();
    bool anyEntered = false, anyLeft = false;
    for (size_t i = 0; i < n; ++i) {
        InnerButton& inner = innerButtons[i];
        // Touched now but not in the previous frame. buttonsSpotted_ still holds the old state
        // here; it is renewed only in the exit loop below.
        if (buttonsTouchPositions_[i] && !buttonsSpotted_[i]) {
            Enter(inner, false, *buttonsTouchPositions_[i]);
            SetState(inner.button.Get(), "Pressed");
            PlaySound(inner.button.Get());
            anyEntered = true;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (buttonsTouchPositions_[i] && innerButtons[i].onOver) innerButtons[i].onOver(*buttonsTouchPositions_[i]);
    // Exits come after all enters: a finger sliding from one button to another in one frame enters
    // the new one before it leaves the old.
    for (size_t i = 0; i < n; ++i) {
        if (!buttonsTouchPositions_[i] && buttonsSpotted_[i]) {
            Exit(innerButtons[i], false);
            SetState(innerButtons[i].button.Get(), "Normal");
            anyLeft = true;
        }
        buttonsSpotted_[i] = buttonsTouchPositions_[i].has_value();
    }
    // Called at most once a frame, however many buttons were entered or left, and after their own
    // handlers.
    if (anyEntered && anyOnEnter) anyOnEnter();
    if (anyLeft && anyOnExit) anyOnExit();
    // Unscaled time keeps the repeats at their pace when the game's time is slowed or stopped.
    StepTimers(world().time().unscaledDeltaTime);
}

void MultiButton::StepTimers(float dt) {
    for (size_t i = 0; i < innerButtons.size(); ++i) {
        std::optional<FreqTimer>& timer = buttonsTimers_[i];
        // Letting go drops the timer, so the next hold waits the full freqDelay again.
        if (!buttonsSpotted_[i]) {
            timer.reset();
            continue;
        }
        if (!timer) timer = FreqTimer{};
        InnerButton& inner = innerButtons[i];
        if (!inner.freqEnabled || timer->time < 0) continue;
        timer->time += dt;
        // The first repeat waits for freqDelay, later ones for freqInterval. With the defaults and
        // frames of 0.03 s the first comes on the 27th frame (0.81 > 0.8), the next ones every
        // third frame (0.09 > 0.07).
        if (timer->time <= (timer->delayWasted ? inner.freqInterval : inner.freqDelay)) continue;
        timer->delayWasted = true;
        timer->time = 0;
        // A repeat is an exit followed by an enter, both flagged as repeats. The enter carries {0,
        // 0} and not the finger's position, so handlers must check the flag before using it. The
        // sound and the any-handlers are left out.
        Exit(inner, true);
        Enter(inner, true, {0, 0});
        if (inner.button) inner.button->Jellify(1);
    }
}

void MultiButton::OnDisable() {
    bool anyLeft = false;
    // Bounded by both sizes, because before the first Update the spotted list is still empty.
    for (size_t i = 0; i < buttonsSpotted_.size() && i < innerButtons.size(); ++i) {
        if (!buttonsSpotted_[i]) continue;
        Exit(innerButtons[i], false);
        SetState(innerButtons[i].button.Get(), "Normal");
        buttonsSpotted_[i] = 0;
        buttonsTimers_[i].reset();
        anyLeft = true;
    }
    // A finger has to enter the panel anew before it counts again.
    pointers_.clear();
    if (anyLeft && anyOnExit) anyOnExit();
}

// Leaves buttonsSpotted_ alone, so a press from code starts no repeats and is not ended by Update
// or OnDisable; the caller ends it with Unpress. anyOnEnter is called even when no button has the
// name.
void MultiButton::Press(const std::string& buttonName) {
    if (InnerButton* inner = Find(buttonName)) {
        Enter(*inner, false, {0, 0});
        SetState(inner->button.Get(), "Pressed");
        PlaySound(inner->button.Get());
    }
    if (anyOnEnter) anyOnEnter();
}

void MultiButton::Unpress(const std::string& buttonName) {
    if (InnerButton* inner = Find(buttonName)) {
        Exit(*inner, false);
        SetState(inner->button.Get(), "Normal");
    }
    if (anyOnExit) anyOnExit();
}

}  // namespace Velorin

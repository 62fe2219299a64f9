#pragma once
// The touchable element of every screen: named visual states ("Normal", "Pressed", "Disabled",
// "Selected", each optionally with an alternate "<name>_<Alt>" variant), a scale animated per state, a
// damped jelly wobble after a completed scale change, press and click events with sounds, repeat clicks
// while held, and pointer tracking that keeps the creation-time hit area while the button is shrunk.
// All animation runs on real time, so buttons react while the game is paused.
//
// Lifecycle:
//   1. construction  the default state set (SetRequiredStates)
//   2. Awake         finds its text, image, graphic and sounds on its own object (add them before the
//                    button is first active), remembers child colours, scale and position, shows
//                    "Normal" (or "Disabled")
//   3. Update        scale task, jelly task, the shown scale, repeat clicks, pointer tracking
//   4. OnDisable     a press in progress is dropped (its release can no longer reach a hidden button)
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/curve.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class AudioSource;
class Graphic;
class Image;
class Label;
class RectTransform;
struct Sprite;
}  // namespace Engine

namespace Framework {

class Button : public Engine::Component, public Engine::PointerDownHandler, public Engine::PointerUpHandler {
public:
    struct Scale {
        enum class Type { None = 0, Relative = 1, Absolute = 2 };
        Type type = Type::Relative;
        float coef = 1;
        float time = 0.09f;  // seconds
    };
    struct Jelly {
        enum class Type { None = 0, Scale = 1, Vertical = 2, Horizontal = 3 };
        Type type = Type::Scale;
        float amplitude = 0.035f;
        float damp = 0;  // the envelope at the end
        float time = 0.5f;
        int32_t n = 5;  // half-waves
    };
    struct State {
        std::string name;
        std::optional<Engine::Gradient> tmpGradient;  // the text's colour gradient
        std::shared_ptr<Engine::Sprite> imageSprite;
        Engine::Color color = Engine::Color::White();        // the element's own graphic
        Engine::Color childsColor = Engine::Color::White();  // multiplies the child graphics' colours
        Scale scale;
        Jelly jelly;
    };
    struct FreqClick {
        bool enabled = false;
        float delay = 0.8f;      // seconds held before the first repeat
        float interval = 0.07f;  // seconds between later repeats
    };
    struct ScaleTask {
        bool alted = false;
        float from = 1, to = 1, t = 0, time = 0, coef = 1;
        bool done = false;
        bool changeInteractability = false;
    };
    struct JellyTask {
        Jelly::Type type = Jelly::Type::Scale;
        float amplitude = 0, damp = 0;
        int32_t n = 0;
        float t = 0, time = 0, oscillation = 0, dir = 1;
        bool done = false;
    };

    Button();

    // Each passes the button.
    Engine::Event<Button*> SystemClicked, Clicked, Pressed;
    // Button, previous state name, new state name, alted. StateChanged skips alted changes.
    Engine::Event<Button*, const std::string&, const std::string&, bool> FullStateChanged, StateChanged;
    // A jelly wobble has ended.
    Engine::Event<Button*> Jellified;

    // Template data.
    bool Selected = false;
    std::vector<State> states;
    bool shadeChilds = false;
    std::function<void()> onPress, onClick;
    FreqClick freqClick;

    const std::string& StateName() const { return stateName_; }
    const std::string& Alt() const { return alt_; }
    const std::vector<State>& States() const { return states; }
    std::any& RelatedData() { return relatedData_; }
    bool IsPressed() const { return pressed_; }
    float LiveScale() const { return liveScaleCoef_; }
    bool IsFreqClicking() const { return freqClickTimer_ > 0; }
    bool Interactable() const { return interactable_; }
    // A change shows "Normal" or "Disabled"; the scale change it starts is followed by no jelly.
    void SetInteractable(bool value);

    // Shows the state of that name (its alternate variant when Alt names one). alted: an alternate
    // swap, without scale animation and without StateChanged. An unknown name logs an error.
    void SetState(const std::string& stateName, bool alted = false);
    // rightNow: shows the current state's variant at once.
    void SetAlt(std::string alt, bool rightNow);
    // The state of exactly that name (alternate suffix included), or null.
    const State* GetState(const std::string& fullName) const;
    // Applies the current state's gradient, sprite and colours.
    void Refresh();
    // Wobbles with the current state's jelly; dir's sign picks the first swing.
    void Jellify(float dir);
    // Copies the element's current look and scale into the named state (added when missing).
    void RecordState(const std::string& stateName);
    // Inserts the required states that are missing and gives all four their default looks.
    void SetRequiredStates();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

    // Run-time state, for tools and tests.
    bool IsHovered() const { return hovered_; }
    int32_t PointerId() const { return pointerId_; }
    int32_t StateChanges() const { return stateChanges_; }
    float FreqClickTimer() const { return freqClickTimer_; }
    const std::optional<ScaleTask>& CurrentScaleTask() const { return scaleTask_; }
    const std::optional<JellyTask>& CurrentJellyTask() const { return jellyTask_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    const State* FindShown(const std::string& stateName) const;
    const State* CurrentState() const;
    std::string RestingState() const { return Selected ? "Selected" : "Normal"; }
    void StartScaleTask(const State& target);
    void StepScaleTask(float dt);
    void StepJellyTask(float dt);
    void ApplyScale();
    void StepFreqClick(float dt);
    void TrackPointer();
    void Enter();
    void Exit();
    void FirePress();
    void FireClick();
    void PlaySound(size_t index);

    std::string stateName_;
    std::string alt_;
    bool interactable_ = true;
    bool changeInteractability_ = false;

    Engine::Label* text_ = nullptr;
    Engine::Image* image_ = nullptr;
    Engine::Graphic* graphic_ = nullptr;
    std::vector<std::pair<Engine::Handle<Engine::Graphic>, Engine::Color>> childGraphics_;
    std::vector<Engine::AudioSource*> audioSources_;
    Engine::RectTransform* rt_ = nullptr;  // pointer positions map into it through its canvas's camera

    float scaleCoefOnAwake_ = 1;
    Engine::Vector2 anchoredPositionOnAwake_;
    float freqClickTimer_ = -1;
    bool freqClickDelayWasted_ = false;
    bool pressed_ = false;
    bool hovered_ = false;
    std::any relatedData_;
    int stateIndex_ = -1;  // into states; -1 before the first state
    std::optional<ScaleTask> scaleTask_;
    std::optional<JellyTask> jellyTask_;
    float liveScaleCoef_ = 1;
    int32_t stateChanges_ = 0;
    int32_t pointerId_ = -1;
};

}  // namespace Framework

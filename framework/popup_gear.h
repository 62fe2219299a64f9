#pragma once
// The presenter of a pooled popup: on get it slides the child "Form" in from a screen side while fading
// the form and the dimmed backdrop (the child "Behind") in, optionally ends with a jelly of the form's
// button, collects the player's answer from configured buttons, slides the form out on Close and gives
// the popup back to its pool. Slides run on real time, so popups animate while the game is paused.
//
// Stages: None -(get)-> Presenting -(slide and jelly end)-> Presented -(Close)-> Unpresenting
//         -(slide end)-> None, back to the pool. Close may come while Presenting.
#include <map>
#include <string>
#include <vector>

#include "engine/curve.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "framework/poolable.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Framework {

class Button;

class PopupGear : public Poolable {
public:
    enum class Stage { None = 0, Presenting = 1, Presented = 2, Unpresenting = 3 };
    // The screen edge beyond which the form waits; None: its resting place.
    enum class Side { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
    enum class Result { None = 0, Close = 1, Disagree = 2, Agree = 3 };

    struct PresentConfig {
        Engine::AnimationCurve position = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        float time = 1;  // seconds
        Side from = Side::Up;
        bool jellify = true;
        float opaqueOnCoef = 0.5f;  // the form is opaque once the curve reaches its value here
    };
    struct UnpresentConfig {
        Engine::AnimationCurve position = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        float time = 1;
        Side to = Side::Down;
        float transparentFromCoef = 0.5f;  // the form fades once the curve passes its value here
    };
    struct ButtonConfig {
        std::string name;  // "Behind": the backdrop, whose presses the form's button mirrors
        Button* button = nullptr;  // in the popup's own tree, as are the form's parts below
        Result forceResult = Result::None;
    };

    // Each passes the gear and its current result.
    Engine::Event<PopupGear*, Result> Presented, Closed, Unpresented;

    Stage CurrentStage = Stage::None;
    Engine::CanvasGroup* form = nullptr;  // null: the fade group of "Form"
    PresentConfig present;
    UnpresentConfig unpresent;
    std::vector<ButtonConfig> buttons;
    bool agreeMechanic = false;  // Agree carries on through the screen, anything else goes back
    Engine::RectTransform* formRt = nullptr;
    Button* formButton = nullptr;
    Result result = Result::None;  // kept from one use to the next until something sets it
    Engine::Vector2 formAwakePosition;
    std::map<Side, Engine::Vector2> formBehindScreenPositions;
    Engine::Handle<Engine::CanvasGroup> behindCg;  // may be outside the popup
    float behindAlpha = 0;
    bool clearEvents = true;

    void SetResult(Result r) { result = r; }
    Result GetResult() const { return result; }
    // clearEvents: drop the gear's subscribers when the popup is given back.
    void Close(bool clear);
    void SetFrom(Side from) { present.from = from; }
    void SetTo(Side to) { unpresent.to = to; }
    // The form's anchored position beyond a side.
    Engine::Vector2 BehindScreenPosition(Side side) const;

    void OnProduce(Pool* p) override;
    void OnGet() override;
    void OnReturn() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void OnPresented();
    virtual void OnClose();
    virtual void OnUnpresented();

private:
    struct Slide {
        float time;
        const Engine::AnimationCurve* curve;
        Engine::Vector2 from, to;
        float behindFrom, behindTo;
        float formFrom, formTo;
        float coef;
    };

    void Present();
    void Unpresent();
    void ComputeBehindScreenPositions();
    void StartSlide(Slide slide, void (PopupGear::*onEnd)());
    void PresentSlideEnded();
    void StopJellyWait();
    void Button_OnClicked(Button* button);
    bool IsTopmost() const;
    Engine::Routine Slide_Routine(Slide slide, void (PopupGear::*onEnd)());

    Engine::RoutineHandle slide_;
    Engine::EventToken jellyToken_ = 0;
};

}  // namespace Framework

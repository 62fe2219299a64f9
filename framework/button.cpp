/*
 * Ties a button's look, scale and wobble to one current named state. Pointer, interactability and
 * alternate changes pass through SetState, which applies the look at once and may start a scale
 * task; the per-frame update moves that task on and, once it has ended, may start a wobble. Both
 * tasks feed one function that writes the transform. A press lives in the pressed and hovered
 * flags together with the repeat timer.
 */
#include "framework/button.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace Framework {
namespace {

using Engine::Color;

struct RequiredState {
    const char* name;
    Color childsColor;
    Button::Scale scale;
    Button::Jelly jelly;
};

using ScaleType = Button::Scale::Type;
using JellyType = Button::Jelly::Type;

// Relative coefficients multiply the scale the button is heading for, so Disabled with 1 leaves a
// button at 1.1 as it is; Absolute ones ignore it, so Normal returns to 1 from anywhere.
const RequiredState kRequiredStates[] = {
    {"Normal", {1, 1, 1, 1}, {ScaleType::Absolute, 1, 0.09f}, {JellyType::Scale, 0.04f, 0, 0.4f, 3}},
    {"Pressed", {1, 1, 1, 0.5f}, {ScaleType::Relative, 0.86f, 0.08f}, {JellyType::Scale, 0.035f, 0, 0.5f, 5}},
    {"Disabled", {1, 1, 1, 0.5f}, {ScaleType::Relative, 1, 0.1f}, {JellyType::None, 0.05f, 0, 0.3f, 4}},
    {"Selected", {1, 1, 1, 1}, {ScaleType::Absolute, 1.1f, 0.07f}, {JellyType::Scale, 0.035f, 0, 0.5f, 3}},
};

float RealDelta(const Engine::World& world) { return world.time().unscaledDeltaTime; }

}  // namespace

Button::Button() { SetRequiredStates(); }

// Matches by name: an existing state keeps its gradient, sprite and own colour but has its child
// colour, scale and jelly overwritten. Insertion can move the list's elements, so pointers into it
// must not be kept across this call.
void Button::SetRequiredStates() {
    for (size_t i = 0; i < std::size(kRequiredStates); ++i) {
        const RequiredState& r = kRequiredStates[i];
        auto it = std::find_if(states.begin(), states.end(), [&](const State& s) { return s.name == r.name; });
        if (it == states.end()) {
            State s;
            s.name = r.name;
            it = states.insert(states.begin() + static_cast<std::ptrdiff_t>(std::min(i, states.size())), std::move(s));
        }
        it->childsColor = r.childsColor;
        it->scale = r.scale;
        it->jelly = r.jelly;
    }
}

void Button::Awake() {
    text_ = GetComponent<Engine::Label>();
    image_ = GetComponent<Engine::Image>();
    graphic_ = GetComponent<Engine::Graphic>();
    audioSources_ = gameObject().GetComponents<Engine::AudioSource>();
    // The colours are taken before the first state is shown, because Refresh tints the children
    // and would otherwise spoil them.
    if (shadeChilds) {
        for (Engine::Graphic* g : gameObject().GetComponentsInChildren<Engine::Graphic>(true))
            if (&g->gameObject() != &gameObject()) childGraphics_.emplace_back(g, g->color);
    }
    rt_ = GetComponent<Engine::RectTransform>();
    scaleCoefOnAwake_ = liveScaleCoef_ = transform().localScale().x;
    if (rt_) anchoredPositionOnAwake_ = rt_->anchoredPosition();
    // The first state is shown now that the graphics are known, whatever was set before.
    stateIndex_ = -1;
    // SetState below raises this to 1 and a wobble needs more than 1, so the opening scale change
    // ends without one.
    stateChanges_ = 0;
    scaleTask_.reset();
    jellyTask_.reset();
    SetState(interactable_ ? "Normal" : "Disabled", false);
}

const Button::State* Button::GetState(const std::string& fullName) const {
    for (const State& s : states)
        if (s.name == fullName) return &s;
    return nullptr;
}

const Button::State* Button::FindShown(const std::string& stateName) const {
    if (!alt_.empty())
        if (const State* s = GetState(stateName + "_" + alt_)) return s;
    return GetState(stateName);
}

const Button::State* Button::CurrentState() const {
    return stateIndex_ >= 0 && stateIndex_ < static_cast<int>(states.size()) ? &states[stateIndex_] : nullptr;
}

void Button::SetState(const std::string& stateName, bool alted) {
    const State* found = FindShown(stateName);
    if (!found) {
        Engine::Log::Error("No such state : \"" + stateName + "\"");
        return;
    }
    // Compares the resolved state, not the name: swapping the alternate under an unchanged name
    // gets through, while an alternate without a variant stops here with no event.
    if (found == CurrentState()) return;
    std::string previous = stateName_;
    stateIndex_ = static_cast<int>(found - states.data());
    stateName_ = stateName;
    Refresh();
    if (!alted && found->scale.type != ScaleType::None) StartScaleTask(*found);
    FullStateChanged.Invoke(this, previous, stateName_, alted);
    if (!alted) {
        StateChanged.Invoke(this, previous, stateName_, false);
        ++stateChanges_;
    }
    changeInteractability_ = false;
}

void Button::StartScaleTask(const State& target) {
    if (target.jelly.type != JellyType::None) jellyTask_.reset();
    ScaleTask task;
    task.from = liveScaleCoef_;
    // A relative target builds on where the running task was heading, not on the scale part way.
    // Pressing again at 0.93 on the way back to 1 gives 0.86 * 1 = 0.86, not 0.80.
    float base = scaleTask_ ? scaleTask_->to : liveScaleCoef_;
    task.to = target.scale.type == ScaleType::Absolute ? target.scale.coef : target.scale.coef * base;
    task.time = target.scale.time;
    task.coef = target.scale.coef;
    task.changeInteractability = changeInteractability_;
    if (scaleTask_) {
        // Turning back part way takes only the part of the time that the way back needs.
        float oldTarget = scaleTask_->to;
        // Released at 0.93 while shrinking from 1 to 0.86, the way back is 0.07 of 0.14, so
        // Normal's 0.09 s becomes 0.045 s. Equal targets fail this strict test, which keeps the
        // divisor from being zero.
        if (std::fabs(task.to - liveScaleCoef_) < std::fabs(task.to - oldTarget))
            task.time = std::fabs((task.to - liveScaleCoef_) / (task.to - oldTarget)) * task.time;
    }
    scaleTask_ = task;
}

void Button::SetAlt(std::string alt, bool rightNow) {
    if (alt == alt_) return;
    alt_ = std::move(alt);
    if (rightNow && stateIndex_ >= 0) SetState(stateName_, true);
}

void Button::Refresh() {
    const State* s = CurrentState();
    if (!s) return;
    if (s->tmpGradient && text_) text_->colorGradient = s->tmpGradient;
    if (s->imageSprite && image_) image_->sprite = s->imageSprite;
    if (graphic_ && std::max({s->color.r, s->color.g, s->color.b, s->color.a}) > 0) graphic_->color = s->color;
    // Tints from the remembered colours, so repeated changes do not pile up: a second Pressed
    // gives half the initial alpha again, not a quarter.
    for (auto& [g, initial] : childGraphics_)
        if (Engine::Graphic* child = g.Get()) child->color = s->childsColor * initial;
}

void Button::SetInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    changeInteractability_ = true;
    SetState(value ? "Normal" : "Disabled");
}

// Replaces a wobble in progress without raising Jellified for it. A state whose jelly is None
// still gets a task, which moves nothing but raises Jellified at its end.
void Button::Jellify(float dir) {
    const State* s = CurrentState();
    if (!s) return;
    JellyTask task;
    task.type = s->jelly.type;
    task.amplitude = s->jelly.amplitude;
    task.damp = s->jelly.damp;
    task.n = s->jelly.n;
    task.time = s->jelly.time;
    task.dir = dir;
    jellyTask_ = task;
}

void Button::RecordState(const std::string& stateName) {
    auto it = std::find_if(states.begin(), states.end(), [&](const State& st) { return st.name == stateName; });
    if (it == states.end()) {
        it = states.insert(states.end(), State{});
        it->name = stateName;
    }
    State* s = &*it;
    if (text_) s->tmpGradient = text_->colorGradient;
    if (image_) s->imageSprite = image_->sprite;
    if (graphic_) s->color = graphic_->color;
    s->scale.type = ScaleType::Absolute;
    s->scale.coef = transform().localScale().x;
}

// --- pointer ---

void Button::OnPointerDown(Engine::PointerEventData& e) {
    pointerId_ = e.pointerId;
    if (!interactable_) return;
    pressed_ = hovered_ = true;
    SetState("Pressed");
    if (freqClick.enabled) freqClickTimer_ = 0;
    FirePress();
}

void Button::OnPointerUp(Engine::PointerEventData& e) {
    pointerId_ = -1;
    freqClickTimer_ = -1;
    freqClickDelayWasted_ = false;
    if (!interactable_) return;
    bool click = pressed_ && hovered_ && !e.dragging;
    pressed_ = hovered_ = false;
    // Must come before RestingState: a listening ButtonGroup sets Selected here, and the button
    // then settles on "Selected" instead of "Normal". The ordinary click callbacks follow once
    // that state is set.
    if (click) SystemClicked.Invoke(this);
    SetState(RestingState());
    if (click) FireClick();
}

void Button::OnDisable() {
    if (!pressed_) return;
    pressed_ = hovered_ = false;
    pointerId_ = -1;
    freqClickTimer_ = -1;
    freqClickDelayWasted_ = false;
    SetState(RestingState());
}

void Button::FirePress() {
    PlaySound(1);
    Pressed.Invoke(this);
    if (onPress) onPress();
}

void Button::FireClick() {
    PlaySound(0);
    Clicked.Invoke(this);
    if (onClick) onClick();
}

void Button::PlaySound(size_t index) {
    if (index < audioSources_.size()) audioSources_[index]->Play();
}

// --- each frame ---

void Button::Update() {
    float dt = RealDelta(world());
    // The order matters: a finished scale change can start a wobble that steps in the same frame,
    // and pointer tracking reads the scale just written.
    StepScaleTask(dt);
    StepJellyTask(dt);
    ApplyScale();
    StepFreqClick(dt);
    TrackPointer();
}

void Button::StepScaleTask(float dt) {
    if (!scaleTask_) return;
    ScaleTask& task = *scaleTask_;
    // A task stays one step past its end, because ApplyScale writes only while a task exists and
    // the final value must still be shown. With 0.1 s and frames of 0.05 s, u runs 0, 0.5, 1 and
    // the fourth step removes the task.
    if (task.done) {
        const State* s = CurrentState();
        bool jelly = s && s->jelly.type != JellyType::None && stateChanges_ > 1 && !task.changeInteractability;
        float dir = task.to < task.from ? -1.0f : 1.0f;
        scaleTask_.reset();
        if (jelly) Jellify(dir);
        return;
    }
    float u = task.time <= 0 ? 1.0f : Engine::Mathf::Clamp01(task.t / task.time);
    liveScaleCoef_ = task.from + (task.to - task.from) * u;
    if (u >= 1) task.done = true;
    else task.t += dt;
}

void Button::StepJellyTask(float dt) {
    if (!jellyTask_) return;
    JellyTask& task = *jellyTask_;
    if (task.done) {
        // Cleared before the event, so a listener may call Jellify without its new task being
        // wiped.
        jellyTask_.reset();
        Jellified.Invoke(this);
        return;
    }
    float u = task.time <= 0 ? 1.0f : Engine::Mathf::Clamp01(task.t / task.time);
    float wave = std::sin(u * static_cast<float>(task.n) * Engine::kPi);
    // The envelope runs in a straight line from 1 to damp. For Normal (amplitude 0.04, damp 0, 3
    // half-waves), u = 1/6 gives 0.033 and u = 1/2 gives -0.02. Whole half-waves end at zero, so
    // the wobble stops without a jump.
    task.oscillation = (1 + (task.damp - 1) * u) * task.amplitude * wave;
    if (u >= 1) task.done = true;
    else task.t += dt;
}

void Button::ApplyScale() {
    if (!scaleTask_ && !jellyTask_) return;
    float s = jellyTask_ ? Engine::Mathf::Sign(jellyTask_->dir) * jellyTask_->oscillation : 0.0f;
    JellyType type = jellyTask_ ? jellyTask_->type : JellyType::None;
    if (rt_ && type == JellyType::Horizontal)
        rt_->SetAnchoredPosition(anchoredPositionOnAwake_ + Engine::Vector2{s, 0});
    if (rt_ && type == JellyType::Vertical)
        rt_->SetAnchoredPosition(anchoredPositionOnAwake_ + Engine::Vector2{0, s});
    float uniform = liveScaleCoef_ + (type == JellyType::Scale ? s : 0.0f);
    Engine::Vector3 scale = transform().localScale();
    transform().SetLocalScale({uniform, uniform, scale.z});
}

void Button::StepFreqClick(float dt) {
    if (!freqClick.enabled || !pressed_ || !hovered_ || freqClickTimer_ < 0) return;
    freqClickTimer_ += dt;
    float wait = freqClickDelayWasted_ ? freqClick.interval : freqClick.delay;
    if (freqClickTimer_ <= wait) return;
    freqClickDelayWasted_ = true;
    // Restarts from zero instead of carrying the excess over, so a long frame yields one repeat at
    // most. Repeats do not raise SystemClicked, so a ButtonGroup does not take them as selections.
    freqClickTimer_ = 0;
    FirePress();
    FireClick();
}

void Button::TrackPointer() {
    if (!pressed_ || !rt_) return;
    Engine::Vector2 screen = world().input().mousePosition();
    for (const Engine::Touch& t : world().input().touches())
        if (t.fingerId == pointerId_) screen = t.position;
    float awake = scaleCoefOnAwake_ != 0 ? scaleCoefOnAwake_ : 1.0f;
    // The local point grows as the button shrinks, so it is brought back to the size at Awake.
    // With 1 at Awake and 0.86 now, a pointer 90 units from the pivot reads about 104.7 and
    // becomes 90 again.
    Engine::Vector2 local = Engine::LocalPointOf(*rt_, screen) * (transform().localScale().x / awake);
    bool inside = rt_->rect().Contains(local);
    if (inside == hovered_) return;
    if (inside) Enter();
    else Exit();
}

void Button::Enter() {
    if (!interactable_) return;
    hovered_ = true;
    if (pressed_) SetState("Pressed");
}

// Leaving keeps pressed_, so sliding back in resumes the press, while a release outside is no
// click.
void Button::Exit() {
    if (freqClickTimer_ >= 0) {
        freqClickTimer_ = 0;
        freqClickDelayWasted_ = false;  // sliding back in waits the whole delay again
    }
    if (!interactable_) return;
    hovered_ = false;
    if (pressed_) SetState(RestingState());
}

}  // namespace Framework

/*
 * Steps through a parsed script one frame at a time, turning its lines into queued input, popup
 * requests, autopilot switches and log checks. BeforeFrame starts a step through Start and returns
 * to it through GoOn until it reports done, and AfterFrame advances the frame time and frame count
 * that those steps measure themselves by. A step may stay current over many frames, so its
 * progress lives in members that are reset when the next one starts. The first failure is kept as
 * text and ends the run. Both calls must be made in turn around each frame, because waits, taps
 * and screenshots finish only as AfterFrame runs.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/tap_target.h"
#include "engine/format.h"
#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/autopilot.h"
#include "framework/director.h"
#include "framework/pool.h"

namespace App {

using Kind = ScriptStep::Kind;

// Which of the texts of the script's expect-log steps some log line has held. Only flags are kept, so a
// long run does not pile its log up; the runner's own lines do not count (they quote the texts).
struct ScriptRunner::LogWatch {
    // Shared between the watch and the log sink. The mutex guards the flags, since a line may be
    // logged from another thread than the one that runs the script.
    struct State {
        std::mutex mutex;
        std::vector<std::string> texts;
        // Runs parallel to texts: seen[i] belongs to texts[i], and once set it stays set.
        std::vector<bool> seen;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    // 0 means that no sink was added, so the destructor has nothing to remove.
    int token = 0;

    explicit LogWatch(const Script& script) {
        for (const ScriptStep& step : script.steps)
            if (step.kind == Kind::ExpectLog) state->texts.push_back(step.text);
        // Sized before the sink is added, because the sink indexes seen by the positions of texts.
        state->seen.assign(state->texts.size(), false);
        if (state->texts.empty()) return;
        // The sink captures its own share of the state and not this object, so the state lives as
        // long as the sink does.
        token = Engine::Log::AddSink([s = state](const Engine::LogLine& line) {
            if (line.text.starts_with("[Script]")) return;
            std::lock_guard lock(s->mutex);
            for (size_t i = 0; i < s->texts.size(); ++i)
                if (!s->seen[i] && line.text.find(s->texts[i]) != std::string::npos) s->seen[i] = true;
        });
    }
    ~LogWatch() {
        if (token) Engine::Log::RemoveSink(token);
    }
    // A text used by two steps has two entries, which are set by the same line, so either one
    // answers for both.
    bool Seen(const std::string& text) const {
        std::lock_guard lock(state->mutex);
        for (size_t i = 0; i < state->texts.size(); ++i)
            if (state->texts[i] == text && state->seen[i]) return true;
        return false;
    }
};

// The watch reads the member script_, not the parameter, which has been moved from by then. This
// relies on script_ being declared before watch_ in the class.
ScriptRunner::ScriptRunner(Script script, std::string name, double timeout)
    : script_(std::move(script)), name_(std::move(name)), timeout_(timeout), watch_(std::make_unique<LogWatch>(script_)) {}

// Defined here because unique_ptr needs the complete LogWatch to delete it, and the header only
// declares that type.
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::TakesScreenshots() const {
    return std::any_of(script_.steps.begin(), script_.steps.end(),
                       [](const ScriptStep& s) { return s.kind == Kind::Screenshot; });
}

// Setting failure_ is what makes failed() true. A step that fails inside Start or GoOn still
// returns true, and the loop in BeforeFrame then stops on failed().
void ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
    failure_ = Engine::Quoted(name_) + " line " + std::to_string(step.line) + ": " + why;
    Engine::Log::Error("[Script] " + failure_);
}

// A step carried over from an earlier frame may finish here and let the next one start in the same
// frame. A step that starts and finishes at once, such as expect-log, holds the next one back
// until the following frame.
void ScriptRunner::BeforeFrame(Frame& frame) {
    bool startedOne = false;
    while (!failed() && index_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[index_];
        bool done;
        if (!started_) {
            // One step starts per frame: keys pressed and released on two lines are two frames apart.
            if (startedOne) return;
            startedOne = started_ = true;
            stepStart_ = now_;
            // Clears what the previous step left behind: Tap would take an old frame number for
            // its own press, and Drag would begin in the wrong phase.
            actionFrame_ = -1;
            phase_ = 0;
            Engine::Log::Info("[Script] line " + std::to_string(step.line) + ": " + DescribeStep(step));
            done = Start(frame, step);
        } else {
            done = GoOn(frame, step);
        }
        if (!done) return;
        started_ = false;
        // The index moves past a failed step too, so the "done" line needs its own check for
        // failure.
        if (++index_ == script_.steps.size() && !failed()) Engine::Log::Info("[Script] " + Engine::Quoted(name_) + " done");
    }
}

void ScriptRunner::AfterFrame(Frame& frame, double dt) {
    now_ += dt;
    ++frames_;
    if (!shotPending_) return;
    shotPending_ = false;
    // The index still points at the screenshot step, because Start returned false for it and only
    // BeforeFrame moves on.
    const ScriptStep& step = script_.steps[index_];
    if (!frame.saveScreenshot(step.text)) Fail(step, "the screenshot " + Engine::Quoted(step.text) + " could not be written");
}

bool ScriptRunner::Start(Frame& frame, const ScriptStep& step) {
    switch (step.kind) {
        case Kind::Press:
        case Kind::Release:
            // Done in the next frame, once the key has been read: the last step's key is not lost.
            frame.input.Key(step.key, step.kind == Kind::Press);
            return false;
        case Kind::Type:
            frame.input.Type(step.text);
            return false;
        case Kind::ExpectLog:
            if (!watch_->Seen(step.text)) Fail(step, "no log line so far contains " + Engine::Quoted(step.text));
            return true;
        case Kind::Screenshot:
            frame.captureNextFrame();
            shotPending_ = true;
            return false;
        default: return GoOn(frame, step);
    }
}

bool ScriptRunner::GoOn(Frame& frame, const ScriptStep& step) {
    switch (step.kind) {
        // Frame times are summed in floating point, so sixty frames of 1/60 s may come out a hair
        // under 1. The small allowance keeps "wait 1" from taking a 61st frame.
        case Kind::Wait: return now_ - stepStart_ >= step.seconds - 1e-9;
        case Kind::Tap:
        case Kind::TapText: return Tap(frame, step);
        case Kind::Drag: return Drag(frame, step);
        case Kind::Open: return Open(frame, step);
        case Kind::Autopilot: return Autopilot(frame, step);
        case Kind::Screenshot: return !shotPending_;
        case Kind::Press:
        case Kind::Release:
        case Kind::Type:
        case Kind::ExpectLog: return true;
    }
    return true;
}

bool ScriptRunner::Tap(Frame& frame, const ScriptStep& step) {
    // Down in one frame, up in the next; done once the release has been read.
    if (actionFrame_ >= 0) return frames_ - actionFrame_ >= 2;
    std::string note;
    std::optional<TapTarget> target = step.kind == Kind::Tap ? FindTapTargetByName(frame.world, step.text, note)
                                                             : FindTapTargetByText(frame.world, step.text, note);
    if (target) {
        // The target's y counts from the bottom and the log's from the top, as in scripts: on a
        // screen 800 high, y 600 is logged as 200.
        Engine::Log::Info(Engine::Format("[Script] line {0}: tapped at {1}, {2}", step.line, std::round(target->screen.x),
                                         std::round(frame.world.screen().height - target->screen.y)));
        frame.input.Tap(kFinger, target->screen, 1);
        actionFrame_ = frames_;
        return false;
    }
    if (TimedOut()) {
        std::string what = step.kind == Kind::Tap ? "no active object or button named " : "no active button shows ";
        Fail(step, what + Engine::Quoted(step.text) + (note.empty() ? "" : " (" + note + ")") + " after " +
                       Engine::ToText(timeout_) + " s");
        return true;
    }
    return false;
}

bool ScriptRunner::Drag(Frame& frame, const ScriptStep& step) {
    const Engine::Screen& screen = frame.world.screen();
    // Turns fractions from the top-left into pixels from the bottom-left: on a 1000 by 800 screen,
    // 0.25 0.25 becomes 250, 600.
    auto pixels = [&](Engine::Vector2 f) {
        return Engine::Vector2{f.x * static_cast<float>(screen.width), (1 - f.y) * static_cast<float>(screen.height)};
    };
    switch (phase_) {
        case 0:
            frame.input.Press(kFinger, pixels(step.from));
            // The time restarts at the press, so the movement is measured from there.
            stepStart_ = now_;
            phase_ = 1;
            return false;
        case 1: {
            // Half a second into a one-second drag, t is 0.5. A drag of 0 seconds jumps to its end
            // in one move, which also avoids dividing by zero.
            double t = step.seconds > 0 ? std::min(1.0, (now_ - stepStart_) / step.seconds) : 1;
            frame.input.Move(kFinger, pixels(Engine::Vector2::Lerp(step.from, step.to, static_cast<float>(t))));
            // The release waits for a later frame, so the move to the end point has a frame of its
            // own.
            if (t >= 1) phase_ = 2;
            return false;
        }
        case 2:
            frame.input.Release(kFinger, pixels(step.to));
            actionFrame_ = frames_;
            phase_ = 3;
            return false;
        default: return frames_ > actionFrame_;
    }
}

bool ScriptRunner::Open(Frame& frame, const ScriptStep& step) {
    Framework::Director* director = Framework::Director::Of(frame.world);
    Framework::Pool* pool = director ? director->Get<Framework::Pool>("Popups") : nullptr;
    bool ready = pool && pool->isActiveAndEnabled() && pool->familyByName.count(step.text);
    if (!ready) {
        // An unknown popup name also waits for the whole time-out, since the pool may not be there
        // or filled yet while a scene loads.
        if (!TimedOut()) return false;
        std::string why = !director ? "the game has no director"
                          : !pool   ? "the game has no \"Popups\" pool"
                          : !pool->isActiveAndEnabled() ? "the \"Popups\" pool is not active"
                                                        : "the \"Popups\" pool has no popup " + Engine::Quoted(step.text);
        Fail(step, "cannot open " + Engine::Quoted(step.text) + ": " + why + " after " + Engine::ToText(timeout_) + " s");
        return true;
    }
    bool opened = frame.openPopup ? frame.openPopup(step.text) : pool->Get(step.text) != nullptr;
    if (!opened)
        Fail(step, "the popup " + Engine::Quoted(step.text) + " could not be taken from the \"Popups\" pool (is it out already?)");
    return true;
}

bool ScriptRunner::Autopilot(Frame& frame, const ScriptStep& step) {
    if (Framework::Autopilot* pilot = Framework::Autopilot::Of(frame.world)) {
        pilot->SetEngaged(step.on);
        return true;
    }
    if (!TimedOut()) return false;
    Fail(step, std::string("no autopilot to switch ") + (step.on ? "on" : "off") +
                   ": none has been registered in this game after " + Engine::ToText(timeout_) + " s");
    return true;
}

}  // namespace App

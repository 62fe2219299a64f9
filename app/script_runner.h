#pragma once
// Plays a script (app/script.h) through the game's own input, as a player would: taps and drags are
// pointer presses, moves and releases at screen positions, keys are key events, all queued on the
// scripted input source. One step starts per frame at most; a step that needs something (a button to
// tap, the "Popups" pool, an autopilot) waits for it up to a time-out of frame time, then fails the
// script. The frame loop calls BeforeFrame and AfterFrame around every frame and passes the world each
// time: the runner holds nothing of a world between frames, so a script goes on over a reload of the
// start-up scene.
#include <functional>
#include <memory>
#include <string>

#include "app/script.h"

namespace Engine {
class ScriptedInputSource;
class World;
}  // namespace Engine

namespace App {

class ScriptRunner {
public:
    // What the runner drives in one frame.
    struct Frame {
        Engine::World& world;
        Engine::ScriptedInputSource& input;
        std::function<void()> captureNextFrame;                  // keep a copy of the frame about to be drawn
        std::function<bool(const std::string&)> saveScreenshot;  // write the copy as a PNG; false (logged) if not
        // Opens a popup of the "Popups" pool as the game's screens do; false if it could not be taken.
        // Empty: the pool's own Get.
        std::function<bool(const std::string&)> openPopup;
    };

    static constexpr double kStepTimeout = 30;  // seconds of frame time: a slow machine may take long to load
    static constexpr int kFinger = 5;           // the pointer id of its taps and drags, apart from the mouse's

    // Watches the log from now on, for the script's expect-log steps. name: the script as messages call it.
    ScriptRunner(Script script, std::string name, double timeout = kStepTimeout);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Starts or goes on with the current step before a frame.
    void BeforeFrame(Frame& frame);
    // After that frame, which took dt seconds.
    void AfterFrame(Frame& frame, double dt);

    // Whether a step saves a frame (headless, frames must then be drawn into pixels).
    bool TakesScreenshots() const;
    // Every step is done.
    bool finished() const { return !failed() && index_ >= script_.steps.size(); }
    // A step failed (logged as an error line naming the line); the script stops there.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

private:
    struct LogWatch;
    bool Start(Frame& frame, const ScriptStep& step);
    bool GoOn(Frame& frame, const ScriptStep& step);
    bool Tap(Frame& frame, const ScriptStep& step);
    bool Drag(Frame& frame, const ScriptStep& step);
    bool Open(Frame& frame, const ScriptStep& step);
    bool Autopilot(Frame& frame, const ScriptStep& step);
    // Whether the step has waited longer than the time-out.
    bool TimedOut() const { return now_ - stepStart_ >= timeout_; }
    void Fail(const ScriptStep& step, const std::string& why);

    Script script_;
    std::string name_;
    double timeout_;
    std::unique_ptr<LogWatch> watch_;
    std::string failure_;
    size_t index_ = 0;
    bool started_ = false;
    double now_ = 0;          // frame time run so far
    long frames_ = 0;         // frames run so far
    double stepStart_ = 0;
    long actionFrame_ = -1;   // when the current step queued its last input; -1: not yet
    int phase_ = 0;           // of a drag: 0 pressing, 1 moving, 2 releasing, 3 released
    bool shotPending_ = false;
};

}  // namespace App

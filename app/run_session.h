#pragma once
// What the command line asks of the runs: the autopilot at the controls, a series of runs with their
// statistics, the recording of the first run, the playback of a replay. Open checks and opens the files
// before anything runs; Attach puts the parts on the game each time its world is built; ExitCode says
// how it went.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/handle.h"
#include "game/run/replay.h"

namespace Engine {
class GameObject;
class ScriptedInputSource;
}  // namespace Engine
namespace Velorin {
class ReplayPlayer;
class ReplayRecorder;
}  // namespace Velorin

namespace App {

class RunSession {
public:
    explicit RunSession(const Options& options) : options_(options) {}
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // False with the reason when a file given cannot be used (a folder, not writable, not a replay).
    bool Open(std::string& error);
    // The replay's seed, which the whole game plays with (its start included); none without a replay.
    std::optional<uint64_t> ReplaySeed() const { return replay_ ? std::optional<uint64_t>(replay_->seed) : std::nullopt; }
    // Whether the command line asks anything of the runs.
    bool Active() const;
    void Attach(Engine::GameObject& main, Engine::ScriptedInputSource& input);
    // The step of the frame about to run: a replay's recorded one where it has one, else fixed; and the
    // step chosen, for the recording. Between frames.
    double FrameStep(double fixed);
    // In a window: the measured step, except while a recording waits for its run, whose first frame (the
    // one it starts in, before the recording hears of it) must take the fixed step a replay gives it.
    double WindowStep(double measured, double fixed) const;
    void BeforeFrame(double step);
    // 0 as the game's own; for a replay 0 when it ended as recorded, 1 when it diverged or never ended, 2
    // when it cannot be played with this build.
    int ExitCode() const;

private:
    Options options_;
    std::FILE* stats_ = nullptr;
    std::FILE* record_ = nullptr;
    std::optional<Velorin::Replay> replay_;
    int verdict_ = -1;  // ReplayPlayer::Verdict once given
    Engine::Handle<Velorin::ReplayRecorder> recorder_;
    Engine::Handle<Velorin::ReplayPlayer> player_;
};

}  // namespace App

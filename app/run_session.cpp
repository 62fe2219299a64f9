/*
 * Puts the command line's run options to work on the game's runs. Open must come before Attach,
 * because Active and Attach go by the files and the replay it leaves behind. Attach adds a run
 * series whose callbacks create the recorder or the player just before the first run and then tell
 * them of each start and end the series reports. Between frames, FrameStep and WindowStep choose
 * the step and BeforeFrame hands it to the recorder. The player's verdict ends up in ExitCode. The
 * callbacks hold this object and its open files, so it must outlive the series.
 */
#include "app/run_session.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/autotap.h"
#include "app/demo_pilot.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/autopilot.h"
#include "game/run/autopilot.h"
#include "game/run/core.h"
#include "game/run/replay_player.h"
#include "game/run/replay_recorder.h"
#include "game/run/run_series.h"

namespace App {
namespace {

// Engages the world's autopilot once the series' first run is under way, so that nothing before it
// differs from a replay of it.
class AutopilotSwitch : public Engine::Component {
public:
    uint64_t seed = 1;
    std::optional<float> skill;
    Engine::Handle<Velorin::RunSeries> series;

protected:
    // Waits until the series has a core and the world a Velorin autopilot, then acts once for that
    // pilot. A different pilot found later is seeded and engaged in its turn.
    void Update() override {
        const Velorin::RunSeries* s = series.Get();
        if (!s || !s->RunCore()) return;
        auto* pilot = dynamic_cast<Velorin::Autopilot*>(Framework::Autopilot::Of(world()));
        if (!pilot || pilot == engaged_.Get()) return;
        pilot->Seed(seed);
        // Without a skill from the command line the pilot keeps the value it already has.
        if (skill) pilot->skill = *skill;
        pilot->SetEngaged(true);
        engaged_ = pilot;
        Engine::Log::Info("[App] The autopilot flies, skill " + Engine::ToText(pilot->skill));
    }

private:
    Engine::Handle<Velorin::Autopilot> engaged_;
};

// An output file given on the command line; null with the reason when it cannot be written.
std::FILE* OpenOutput(const std::string& path, const char* what, std::string& error) {
    // This hands out stdout itself, which is why the destructor compares with it before closing.
    if (path == "-") return stdout;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = std::string(what) + " " + Engine::Quoted(path) + " is a folder";
        return nullptr;
    }
    // Mode "w" empties an existing file at once, before any run has written to it.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) error = std::string(what) + " " + Engine::Quoted(path) + " cannot be written: " + std::strerror(errno);
    return f;
}

// Flushing after each line lets a reader of the file or pipe see it at once, and a crash later
// loses no finished line.
void WriteLine(std::FILE* f, const std::string& line) {
    if (!f) return;
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

}  // namespace

RunSession::~RunSession() {
    if (stats_ && stats_ != stdout) std::fclose(stats_);
    if (record_ && record_ != stdout) std::fclose(record_);
}

// The replay is read before any output is opened, so a bad replay leaves existing output files
// unemptied. After a failure the destructor closes whatever was already open.
bool RunSession::Open(std::string& error) {
    if (!options_.replay.empty()) {
        std::string why;
        replay_ = Velorin::ReadReplay(options_.replay, why);
        if (!replay_) {
            error = "replay " + Engine::Quoted(options_.replay) + ": " + why;
            return false;
        }
    }
    if (!options_.stats.empty() && !(stats_ = OpenOutput(options_.stats, "--stats", error))) return false;
    if (!options_.record.empty() && !(record_ = OpenOutput(options_.record, "--record", error))) return false;
    return true;
}

bool RunSession::Active() const { return options_.autopilot || options_.runs || record_ || replay_; }

void RunSession::Attach(Engine::GameObject& main, Engine::ScriptedInputSource& input) {
    if (!Active()) return;
    Engine::World& world = main.world();
    // Nobody else taps the start screen's play button of a headless game.
    if (!options_.autotap && (options_.headless || options_.autopilot)) main.AddComponent<AutoTap>(input);
    // Without a number of runs the autopilot plays the whole game, its screens between runs included.
    if (options_.autopilot && !options_.runs && !replay_) main.AddComponent<DemoPilot>(input);
    auto* series = main.AddComponent<Velorin::RunSeries>();
    if (options_.autopilot) {
        auto* on = main.AddComponent<AutopilotSwitch>();
        on->seed = options_.seed;
        on->skill = options_.skill;
        on->series = series;
    }
    // A replay brings its own seed and is a single run without a report. Otherwise a missing
    // number of runs is passed on as 0.
    series->seed = replay_ ? replay_->seed : options_.seed;
    series->runs = replay_ ? 1 : static_cast<int32_t>(options_.runs.value_or(0));
    series->report = !replay_;
    if (stats_) series->sink = [f = stats_](const std::string& line) { WriteLine(f, line); };

    // The recorder and the player sit beside the autopilot: the controls they stand for reached the run
    // there, and both read the checkpoints at the same point of the frame.
    series->beforeFirstRun = [this, &world](Velorin::Core& core) {
        auto* pilot = dynamic_cast<Velorin::Autopilot*>(Framework::Autopilot::Of(world));
        // Without a Velorin autopilot in the world, the core's own object takes the recorder and
        // the player.
        Engine::GameObject& seat = pilot ? pilot->gameObject() : core.gameObject();
        if (record_) {
            auto* r = seat.AddComponent<Velorin::ReplayRecorder>();
            r->seed = options_.seed;
            r->autopilotFlies = options_.autopilot;
            // A window runs on measured steps, which differ from frame to frame; headless frames
            // do not.
            r->stepsVary = !options_.headless;
            r->sink = [f = record_](const std::string& line) { WriteLine(f, line); };
            recorder_ = r;
        }
        if (!replay_) return;
        auto* p = seat.AddComponent<Velorin::ReplayPlayer>();
        p->replay = *replay_;
        p->finished = [this](Velorin::ReplayPlayer::Verdict verdict, const std::string& message) {
            // The header only declares ReplayPlayer, so its nested Verdict is kept as an int, with
            // -1 for none yet.
            verdict_ = static_cast<int>(verdict);
            std::fprintf(verdict == Velorin::ReplayPlayer::Verdict::Same ? stdout : stderr, "velorin: replay %s: %s\n",
                         Engine::Quoted(options_.replay).c_str(), message.c_str());
        };
        player_ = p;
        // Prepare comes last, when the replay and the finished callback are both in place.
        p->Prepare(core);
    };
    // Either handle may be empty, since a recorder exists only with a record file and a player
    // only with a replay.
    series->runStarted = [this](Velorin::Core& core, int64_t frame) {
        if (Velorin::ReplayRecorder* r = recorder_.Get()) r->Begin(core, frame);
        if (Velorin::ReplayPlayer* p = player_.Get()) p->Begin(core, frame);
    };
    series->runEnded = [this](Velorin::Core& core) {
        if (Velorin::ReplayRecorder* r = recorder_.Get()) r->End(core);
        if (Velorin::ReplayPlayer* p = player_.Get()) p->End(core);
    };
}

// Until the first run creates the player, and without a replay, frames take the fixed step.
double RunSession::FrameStep(double fixed) {
    Velorin::ReplayPlayer* p = player_.Get();
    return p ? p->NextFrame(fixed) : fixed;
}

double RunSession::WindowStep(double measured, double fixed) const {
    const Velorin::ReplayRecorder* r = recorder_.Get();
    // Waiting lasts from the start until the recorder reports Recording: first there is no
    // recorder, then one neither recording nor done. Once it is Done, the measured step stays in
    // use.
    const bool waiting = record_ && (!r || (!r->Recording() && !r->Done()));
    return waiting ? fixed : measured;
}

void RunSession::BeforeFrame(double step) {
    if (Velorin::ReplayRecorder* r = recorder_.Get()) r->BeforeFrame(step);
}

// Prints a message when no verdict came, so each call in that state prints it again.
int RunSession::ExitCode() const {
    if (!replay_) return 0;
    switch (static_cast<Velorin::ReplayPlayer::Verdict>(verdict_)) {
        case Velorin::ReplayPlayer::Verdict::Same: return 0;
        case Velorin::ReplayPlayer::Verdict::Unusable: return 2;
        default: break;
    }
    // A divergence and a missing verdict both return 1; only the missing one, still -1, needs a
    // message here, as the finished callback has printed the other.
    if (verdict_ < 0)
        std::fprintf(stderr, "velorin: replay %s: the game stopped before the run ended\n",
                     Engine::Quoted(options_.replay).c_str());
    return 1;
}

}  // namespace App

/*
 * Chains runs by hooking into a Core. Update finds the core and starts the first run once the core
 * is in Go with a rocket task; after that, control comes back through the core's callbacks. A
 * defeat is passed to runEnded, and the step between runs records the statistics, then schedules
 * either the next run or the quit. The finished runs in done_ give both the run number and the
 * stopping point.
 */
#include "game/run/run_series.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/director.h"
#include "game/run/core.h"
#include "game/world/mission.h"

namespace Velorin {

void RunSeries::Update() {
    if (!core_) {
        const Framework::Director* director = Framework::Director::Of(world());
        if (Core* c = director ? director->Get<Core>("Core") : nullptr) Take(*c);
    }
    // BeginRun sets started_, so this start happens once per series; without that test, Go would
    // restart the run on every update.
    Core* c = core_.Get();
    // The game's own first run is where the series begins: it is started again from the seed.
    if (c && !started_ && c->GetState() == Core::State::Go && c->GetRocketTask()) BeginRun(*c, true);
}

void RunSeries::Take(Core& c) {
    core_ = &c;
    // The callbacks hold a handle instead of a bare this and check it at each call, so a call
    // after the series is gone does nothing.
    Engine::Handle<RunSeries> self = this;
    c.StateChanged.Subscribe([self](Core::State state) {
        if (RunSeries* s = self.Get()) s->Core_StateChanged(static_cast<int>(state));
    }, this);
    if (runs > 0)
        c.betweenRuns = [self] {
            if (RunSeries* s = self.Get()) s->Core_BetweenRuns();
        };
}

void RunSeries::OnDestroy() {
    if (Core* c = core_.Get()) {
        c->StateChanged.UnsubscribeOwner(this);
        c->betweenRuns = nullptr;
    }
}

void RunSeries::BeginRun(Core& c, bool fresh) {
    if (fresh) {
        if (beforeFirstRun) beforeFirstRun(c);
        // Seeding comes after the hook, which may still change the seed or draw numbers, and
        // before Restart, so that the run's draws begin at a known point.
        world().random().Seed(seed);
        if (Mission* m = c.GetMission()) m->shuffleGen = -1;  // laid out again, its draws from the seed
        c.totalFrames = c.memTotalFrames = 0;
        c.totalTime = c.memTotalTime = 0;
        c.RestartLightning();
    }
    // Set before Restart, so RunCore and StartFrame already answer for the new run while the core
    // restarts.
    started_ = true;
    startFrame_ = world().time().frameCount;
    Engine::Log::Info(Engine::Format("[RunSeries] Run {0} starts at frame {1}", done_.size() + 1, startFrame_));
    c.Restart(false);
    if (runStarted) runStarted(c, startFrame_);
}

void RunSeries::Core_StateChanged(int state) {
    Core* c = core_.Get();
    if (c && started_ && state == static_cast<int>(Core::State::Defeat) && runEnded) runEnded(*c);
}

void RunSeries::Core_BetweenRuns() {
    Core* c = core_.Get();
    if (!c) return;
    if (report) c->ReportRun();
    const std::shared_ptr<Core::RocketTask>& task = c->GetRocketTask();
    RunStats stats;
    // Counted before the push: after two finished runs this one is 2 + 1 = 3. Without a task the
    // other fields keep their defaults, but the run still counts.
    stats.run = static_cast<int32_t>(done_.size()) + 1;
    if (task) {
        stats.score = task->score;
        stats.time = task->time;
        stats.cause = task->cause;
        stats.ultas = task->ultasFired;
        stats.kits = task->kitsTaken;
        stats.ufos = task->ufosDestroyed;
    }
    done_.push_back(stats);
    if (sink) sink(StatsLine(stats));
    StopRoutine(next_);
    // With runs at 3, the second call finds 2 results and goes on; the third finds 3 and quits.
    if (static_cast<int32_t>(done_.size()) >= runs) {
        if (sink) sink(SummaryLine(done_));
        Engine::Log::Info(Engine::Format("[RunSeries] {0} runs played", done_.size()));
        next_ = StartRoutine(Quit_Routine());
        return;
    }
    next_ = StartRoutine(NextRun_Routine());
}

// The last run's result reaches the ratings before the game goes: their answers are waited for, a while.
Engine::Routine RunSeries::Quit_Routine() {
    for (int frame = 0; frame < kRatingFrames; ++frame) {
        // The core is fetched again each frame because it may go away during the wait, which then
        // ends early.
        const Core* c = core_.Get();
        if (!c || c->ratingsAwaited == 0) break;
        co_await Engine::NextFrame{};
    }
    if (const Core* c = core_.Get(); c && c->ratingsAwaited > 0)
        Engine::Log::Error("[RunSeries] The ratings have not answered for the last run; the game quits without them");
    world().application().quitRequested = true;
}

// The defeat comes from inside the death effect's own event: the pools are emptied a frame later.
Engine::Routine RunSeries::NextRun_Routine() {
    co_await Engine::NextFrame{};
    // Not fresh: BeginRun neither reseeds nor clears the totals, so the random draws carry on from
    // the previous run.
    if (Core* c = core_.Get()) BeginRun(*c, false);
}

}  // namespace Velorin

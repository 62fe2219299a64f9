#pragma once
// Reporting a benchmark as a multiple of a baseline measured earlier in the same run: the baseline records
// its time per iteration under a name, the others add the counter "x_<name>" (their time over that one).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace Bench {

// Times one benchmark's loop: made just before the loop, read just after it. Work done between Pause and
// Resume (alongside the state's PauseTiming and ResumeTiming) is left out.
class LoopTimer {
public:
    using Clock = std::chrono::steady_clock;
    void Pause() { pausedAt_ = Clock::now(); }
    void Resume() { paused_ += Clock::now() - pausedAt_; }
    // Seconds per iteration of the loop that has just run.
    double PerIteration(const benchmark::State& state) const {
        double seconds = std::chrono::duration<double>(Clock::now() - start_ - paused_).count();
        return state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    }

private:
    Clock::time_point start_ = Clock::now(), pausedAt_;
    Clock::duration paused_{};
};

inline std::map<std::string, double>& Baselines() {
    static std::map<std::string, double> byName;
    return byName;
}

inline void RecordBaseline(const std::string& name, double secondsPerIteration) {
    Baselines()[name] = secondsPerIteration;
}

// Nothing when the baseline has not run (filtered out).
inline void ReportAgainst(benchmark::State& state, const std::string& name, double secondsPerIteration) {
    auto it = Baselines().find(name);
    if (it != Baselines().end() && it->second > 0)
        state.counters["x_" + name] = secondsPerIteration / it->second;
}

}  // namespace Bench

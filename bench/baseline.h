#pragma once
// Reporting a benchmark as a multiple of a baseline measured earlier in the same run: the baseline records
// its time per iteration under a name, the others add the counter "x_<name>" (their time over that one).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace Bench {

// Times one benchmark's loop: made just before the loop, read just after it.
class LoopTimer {
public:
    // Seconds per iteration of the loop that has just run.
    double PerIteration(const benchmark::State& state) const {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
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
    if (it != Baselines().end() && it->second > 0) state.counters["x_" + name] = secondsPerIteration / it->second;
}

}  // namespace Bench

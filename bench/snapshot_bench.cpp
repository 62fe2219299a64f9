// Reading a database answer of 1,000 entries: each entry by key, and all of them as children, against a
// plain JSON parse of the same text with the same lookups, measured in the same run; and the lookups
// alone, on a value parsed before the loop.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "baseline.h"
#include "platform/cloud/data_snapshot.h"

namespace {

constexpr int kEntries = 1000;

struct Answer {
    Answer() {
        nlohmann::json players = nlohmann::json::object();
        for (int i = 0; i < kEntries; ++i) {
            keys.push_back("player" + std::to_string(i));
            players[keys.back()] = {
                {"nickname", "Nova " + std::to_string(i)}, {"score", i * 10}, {"country", "Mars"}};
        }
        text = players.dump();
    }
    std::vector<std::string> keys;
    std::string text;
};

const Answer& Shared() {
    static Answer answer;
    return answer;
}

// Every entry's score, looked up by the entry's key.
double ScoresByKey(const nlohmann::json& v, const std::vector<std::string>& keys) {
    double sum = 0;
    for (const std::string& key : keys) sum += v.find(key)->find("score")->get<double>();
    return sum;
}

double ScoresByKey(const Platform::DataSnapshot& s, const std::vector<std::string>& keys) {
    double sum = 0;
    for (const std::string& key : keys) sum += s.Child(key).Child("score").AsNumber().value_or(0);
    return sum;
}

void BM_PlainParseAndLookups(benchmark::State& state) {
    const Answer& a = Shared();
    Bench::LoopTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(ScoresByKey(nlohmann::json::parse(a.text), a.keys));
    Bench::RecordBaseline("plain", timer.PerIteration(state));
}
BENCHMARK(BM_PlainParseAndLookups)->Unit(benchmark::kMicrosecond);

void BM_SnapshotByKey(benchmark::State& state) {
    const Answer& a = Shared();
    Bench::LoopTimer timer;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScoresByKey(Platform::DataSnapshot("players", a.text), a.keys));
    Bench::ReportAgainst(state, "plain", timer.PerIteration(state));
}
BENCHMARK(BM_SnapshotByKey)->Unit(benchmark::kMicrosecond);

void BM_SnapshotChildren(benchmark::State& state) {
    const Answer& a = Shared();
    Bench::LoopTimer timer;
    for (auto _ : state) {
        Platform::DataSnapshot snapshot("players", a.text);
        double sum = 0;
        for (const Platform::DataSnapshot& entry : snapshot.Children())
            sum += entry.Child("score").AsNumber().value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    Bench::ReportAgainst(state, "plain", timer.PerIteration(state));
}
BENCHMARK(BM_SnapshotChildren)->Unit(benchmark::kMicrosecond);

// The lookups alone, on a value parsed once before the loop.
void BM_PlainLookupsOnly(benchmark::State& state) {
    const Answer& a = Shared();
    nlohmann::json v = nlohmann::json::parse(a.text);
    Bench::LoopTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(ScoresByKey(v, a.keys));
    Bench::RecordBaseline("plain_lookups", timer.PerIteration(state));
}
BENCHMARK(BM_PlainLookupsOnly)->Unit(benchmark::kMicrosecond);

void BM_SnapshotLookupsOnly(benchmark::State& state) {
    const Answer& a = Shared();
    Platform::DataSnapshot snapshot("players", a.text);
    Bench::LoopTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(ScoresByKey(snapshot, a.keys));
    Bench::ReportAgainst(state, "plain_lookups", timer.PerIteration(state));
}
BENCHMARK(BM_SnapshotLookupsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// Loading and saving a profile whose record is large (5,000 mission results, every offer owned), against
// a plain JSON parse of the same text measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/paths.h"
#include "game/data/player_profile.h"
#include "game/progress/crypto.h"
#include "game/progress/player_cache.h"

namespace {

using namespace Velorin;

std::shared_ptr<PlayerProfile> LargeProfile() {
    auto profile = std::make_shared<PlayerProfile>();
    auto data = std::make_shared<Data::PlayerData>();
    data->nickname = "Nova";
    data->country = "International";
    data->totalScore = 123456789;
    // The string has to exist before the loop can push into it. Each id is then one UTF-16 unit,
    // 59 units for ids 1 to 59.
    data->bought = std::u16string();
    for (char16_t id = 1; id < 60; ++id) data->bought->push_back(id);
    // Braces make a string of two units, the ids 1 and 21. Parentheses would make a single unit of
    // value 21.
    data->equiped = std::u16string{1, 21};
    for (int i = 0; i < 5000; ++i)
        data->completedMissions["m" + std::to_string(i)] = Data::ResultData{i * 10, i * 0.5, true, false, true, 3, 21};
    data->dailyCups = Data::DailyCupsData{3, 2, 1, "2026-01-02", "2026-01-02", "2026-01-01"};
    profile->playerData = data;
    return profile;
}

const Crypto kCrypto{"0123456789abcdefghijklmnopqrstuv", "ABCDEFGHIJKLMNOP"};

struct Setup {
    Setup() {
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("velorin_profile_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // The path is redirected before the first PlayerCache is made, and the folder already
        // exists by then.
        Engine::SetPersistentDataPath(dir);
        profile = LargeProfile();
        json = ToJson(*profile);
        // Saving here gives BM_CacheLoad a file to read even when a filter runs it alone. Both use
        // the same name and kCrypto, which the reading needs.
        PlayerCache cache("Main", kCrypto);
        cache.profile = profile;
        cache.Save();
    }
    ~Setup() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::shared_ptr<PlayerProfile> profile;
    std::string json;
};

// Built on first use by whichever benchmark asks first, always outside its timed loop, and
// destroyed at program exit, which removes the folder.
Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_PlainJsonParse(benchmark::State& state) {
    const std::string& json = Shared().json;
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(json));
    // The same text is counted here and in BM_ProfileFromJson, so their bytes per second compare
    // directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_PlainJsonParse)->Unit(benchmark::kMillisecond);

void BM_ProfileFromJson(benchmark::State& state) {
    const std::string& json = Shared().json;
    for (auto _ : state) {
        // A fresh profile each time, so no iteration parses into the results of the last. Making
        // and destroying it is part of the measured time.
        PlayerProfile p;
        std::string error;
        benchmark::DoNotOptimize(FromJson(json, p, error));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_ProfileFromJson)->Unit(benchmark::kMillisecond);

void BM_ProfileToJson(benchmark::State& state) {
    const PlayerProfile& p = *Shared().profile;
    for (auto _ : state) benchmark::DoNotOptimize(ToJson(p));
}
BENCHMARK(BM_ProfileToJson)->Unit(benchmark::kMillisecond);

// Read, decipher and parse the file, as at start-up.
void BM_CacheLoad(benchmark::State& state) {
    // Called for its side effects: the redirected path and the saved file.
    Shared();
    PlayerCache cache("Main", kCrypto);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Load());
}
BENCHMARK(BM_CacheLoad)->Unit(benchmark::kMillisecond);

// Serialize, encipher, write a temporary file, flush it to the disk and rename it over the old one.
void BM_CacheSave(benchmark::State& state) {
    Shared();
    PlayerCache cache("Main", kCrypto);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Save());
}
BENCHMARK(BM_CacheSave)->Unit(benchmark::kMillisecond);

// The cipher alone on the profile's text, without JSON or file work.
void BM_EncipherOnly(benchmark::State& state) {
    const std::string& json = Shared().json;
    for (auto _ : state) benchmark::DoNotOptimize(kCrypto.AESEncryption_Unicode(json));
}
BENCHMARK(BM_EncipherOnly)->Unit(benchmark::kMillisecond);

}  // namespace

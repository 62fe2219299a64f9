// The boards as the player meets them: a portion of a board asked the way the rating popup's filler asks
// it (the request composed, the backend's answer in this process, the answer read) on a board of a
// million entries, against the same on a thousand; and opening the rating popup until its first row
// shows, in frames of 1/60 s, against opening a plain popup until it is presented.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "baseline.h"
#include "content/boards_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/online/cloud_filler.h"
#include "game/online/rating_data.h"
#include "game/online/rating_popup.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_database.h"
#include "server/backend.h"

namespace {

using Json = nlohmann::json;

// A board of that many players, made once: scores with many ties, as real runs give.
Server::Backend& BoardOf(int size) {
    static std::map<int, std::unique_ptr<Server::Backend>> backends;
    auto& backend = backends[size];
    if (!backend) {
        Server::BackendOptions options;
        options.databasePath = ":memory:";
        std::string error;
        backend = Server::Backend::Open(options, error);
        if (!backend) std::abort();
        for (int i = 0; i < size; ++i) {
            std::string uid = "player" + std::to_string(i);
            Json push = {{"player",
                          {{"pid", uid}, {"s", (i * 7919) % 5000}, {"t", (i * 31) % 600 + 0.5}, {"sid", 21}}},
                         {"country", "global"},
                         {"cloudFairIndex", 1}};
            backend->Call(Server::Identity::Player(uid), "pushPlayer", push.dump());
        }
    }
    return *backend;
}

// One page of the board: the arguments as the popup gives them to its filler, the call, the answer read.
void AskPortion(benchmark::State& state, const char* baseline) {
    const int size = static_cast<int>(state.range(0));
    Server::Backend& backend = BoardOf(size);
    const int portions = (size + 49) / 50;
    std::mt19937 rng(5);
    Bench::LoopTimer timer;
    for (auto _ : state) {
        Velorin::CloudFiller::CallData request = {
            {"pid", Velorin::CloudFiller::Text("player" + std::to_string(rng() % size))},
            {"country", Velorin::CloudFiller::Text("global")},
            {"cloudFairIndex", "1"},
            {"portion", std::to_string(rng() % portions)}};
        Server::Reply reply = backend.Call(Server::Identity::Player("player0"), "getRating",
                                           Velorin::CloudFiller::ToJson(request));
        Velorin::Data::ReadReport report;
        auto portion = Velorin::Data::ReadLeaderboardPortion(reply.json, report);
        if (!portion || portion->list.size() < 50) state.SkipWithError("not a portion");
        benchmark::DoNotOptimize(portion);
    }
    double perIteration = timer.PerIteration(state);
    if (baseline)
        Bench::ReportAgainst(state, baseline, perIteration);
    else
        Bench::RecordBaseline("portion_1k", perIteration);
}

void BM_PortionOfAThousand(benchmark::State& state) {
    AskPortion(state, nullptr);
}
BENCHMARK(BM_PortionOfAThousand)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PortionOfAMillion(benchmark::State& state) {
    AskPortion(state, "portion_1k");
}
BENCHMARK(BM_PortionOfAMillion)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The popups' pool over a backend of a thousand players, as the game holds it.
struct Stage {
    Engine::World world;
    std::unique_ptr<Platform::EmbeddedDatabase> database;
    std::unique_ptr<Content::BackendFunctions> functions;
    Platform::CloudApp cloud;
    Content::BoardsStage stage;

    Stage() {
        database = std::make_unique<Platform::EmbeddedDatabase>(world.mainThread());
        functions = std::make_unique<Content::BackendFunctions>(BoardOf(1000), world.mainThread(), "player0");
        cloud.database = database.get();
        cloud.functions = functions.get();
        world.SetService(&cloud);
        auto tree = std::make_shared<Velorin::Data::BalanceData>();
        tree->cloudFairIndex = 1;
        tree->rating = Velorin::Data::RatingData{50, 0, 3, 5};
        Velorin::Data::PlayerData record;
        record.country = "DE";
        stage = Content::BuildBoardsStage(world, nullptr, tree, "player0", record);
    }
    ~Stage() {
        world.DestroyAll();
        world.ClearService(&cloud);
    }
    // Frames until done() holds (at most ten seconds of them).
    int FramesUntil(const std::function<bool()>& done) {
        int frames = 0;
        while (!done() && frames < 600) {
            world.Step(1.0 / 60);
            ++frames;
        }
        return frames;
    }
    void CloseAll() {
        for (Engine::Transform* child : stage.popups->transform().children())
            if (auto* gear = child->gameObject().GetComponent<Framework::PopupGear>();
                gear && child->gameObject().activeSelf() &&
                gear->CurrentStage != Framework::PopupGear::Stage::Unpresenting)
                gear->Close(true);
        FramesUntil([&] { return !stage.popups->IsGotAny(); });
    }
};

void OpenPopup(benchmark::State& state, bool rating) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Stage stage;
    Bench::LoopTimer timer;
    double frames = 0;
    for (auto _ : state) {
        if (rating) {
            auto* popup = stage.stage.popups->Get<Velorin::RatingPopup>("Rating");
            popup->SetPage(Velorin::RatingPopup::GlobalTab, false);
            frames += stage.FramesUntil([&] { return popup->items->Count() > 0; });
        } else {
            auto* gear = stage.stage.popups->Get<Framework::PopupGear>("NoServerConnection");
            frames += stage.FramesUntil(
                [&] { return gear->CurrentStage == Framework::PopupGear::Stage::Presented; });
        }
        state.PauseTiming();
        timer.Pause();
        stage.CloseAll();
        timer.Resume();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    double perIteration = timer.PerIteration(state);
    if (rating)
        Bench::ReportAgainst(state, "plain_popup", perIteration);
    else
        Bench::RecordBaseline("plain_popup", perIteration);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Debug);
}

void BM_OpenPlainPopupUntilPresented(benchmark::State& state) {
    OpenPopup(state, false);
}
BENCHMARK(BM_OpenPlainPopupUntilPresented)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenRatingUntilTheFirstRow(benchmark::State& state) {
    OpenPopup(state, true);
}
BENCHMARK(BM_OpenRatingUntilTheFirstRow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The backend's speed: pushes a second in-process and over loopback HTTP, and the place of a player and
// a window of places on boards of 10k, 100k and 1M entries, against a brute-force scan and an SQL scan
// of the same board measured in the same run (at 10k, where they still finish).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "server/backend.h"
#include "server/board.h"
#include "server/http_server.h"

#include <httplib.h>

namespace {

using nlohmann::json;
constexpr int kWindow = 50;

std::string TempPath(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("velorin_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Player 1 gets score 7919 % 5000 = 2919 and time 31. Scores repeat every 5,000 players and times
// every 600, so players 1 and 15001 tie on both and differ only in uid.
Server::RankKey KeyOf(int i) {
    // Scores spread with many ties, as real runs give.
    return {static_cast<int64_t>((i * 7919) % 5000), 0, 0, static_cast<double>((i * 31) % 600), "player" + std::to_string(i)};
}

// One board per size, built once.
const Server::Board& BoardOf(int size) {
    // The library may call a benchmark function several times while it looks for an iteration
    // count. Keeping the boards between calls avoids filling a million entries again each time.
    static std::map<int, std::unique_ptr<Server::Board>> boards;
    auto& board = boards[size];
    if (!board) {
        board = std::make_unique<Server::Board>();
        for (int i = 0; i < size; ++i) board->Put({KeyOf(i), 0});
    }
    return *board;
}

void BM_Place(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const Server::Board& board = BoardOf(size);
    std::mt19937 rng(1);
    std::vector<std::string> uids;
    // The names are made before the loop, so neither random numbers nor string building are timed.
    for (int i = 0; i < 4096; ++i) uids.push_back("player" + std::to_string(rng() % size));
    size_t n = 0;
    // The mask wraps the index, 4096 back to 0. It works because the list length is a power of
    // two, so the 4096 above and the 4095 here must change together.
    for (auto _ : state) benchmark::DoNotOptimize(board.PlaceOf(uids[n++ & 4095]));
    state.SetComplexityN(size);
}
BENCHMARK(BM_Place)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oLogN);

void BM_Window(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const Server::Board& board = BoardOf(size);
    std::mt19937 rng(2);
    std::vector<size_t> begins;
    // The largest start is size - 51, so a window of 50 always fits on the board: with 10,000
    // entries it covers places 9949 to 9998. The size must be above kWindow, or the modulus
    // breaks.
    for (int i = 0; i < 4096; ++i) begins.push_back(rng() % (size - kWindow));
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(board.Window(begins[n++ & 4095], kWindow));
    state.SetComplexityN(size);
}
BENCHMARK(BM_Window)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oLogN);

// Baseline: the board as a plain list, a place counted by walking it.
void BM_PlaceBruteForce(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    std::vector<Server::RankKey> keys;
    for (int i = 0; i < size; ++i) keys.push_back(KeyOf(i));
    std::mt19937 rng(1);
    for (auto _ : state) {
        const Server::RankKey& me = keys[rng() % size];
        // The number of keys ranked before a player is the player's place counted from zero. Each
        // lookup walks the whole list.
        benchmark::DoNotOptimize(std::count_if(keys.begin(), keys.end(), [&](auto& k) { return Server::RanksBefore(k, me); }));
    }
}
BENCHMARK(BM_PlaceBruteForce)->Arg(10000);

// Baseline: a window by sorting the list up to its last place.
void BM_WindowBruteForce(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    std::vector<Server::RankKey> keys;
    for (int i = 0; i < size; ++i) keys.push_back(KeyOf(i));
    std::mt19937 rng(2);
    for (auto _ : state) {
        // Sorting reorders the list, so each iteration needs its own copy, or later ones would
        // start from partly sorted data. The copying is timed too.
        std::vector<Server::RankKey> copy = keys;
        size_t begin = rng() % (size - kWindow);
        // Only the first begin + 50 entries are put in order, so a window near the top costs much
        // less than one near the end.
        std::partial_sort(copy.begin(), copy.begin() + begin + kWindow, copy.end(), Server::RanksBefore);
        benchmark::DoNotOptimize(copy[begin]);
    }
}
BENCHMARK(BM_WindowBruteForce)->Arg(10000);

// Baseline: the board as an indexed SQL table, a place by COUNT and a window by OFFSET.
struct SqlBoard {
    sqlite3* db = nullptr;
    sqlite3_stmt* place = nullptr;
    sqlite3_stmt* window = nullptr;
    explicit SqlBoard(int size) {
        sqlite3_open(":memory:", &db);
        // KeyOf leaves the two middle fields of the key at 0, so score, time and uid are enough to
        // order the rows. The index holds them in the order that both queries use.
        sqlite3_exec(db, "CREATE TABLE e (uid TEXT PRIMARY KEY, s INTEGER, t REAL);"
                         "CREATE INDEX e_order ON e (s DESC, t, uid);", nullptr, nullptr, nullptr);
        // One transaction around the whole fill, as otherwise SQLite would commit every insert
        // separately.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO e VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
        for (int i = 0; i < size; ++i) {
            Server::RankKey k = KeyOf(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, since k is gone before the next
            // iteration.
            sqlite3_bind_text(insert, 1, k.uid.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, k.k1);
            sqlite3_bind_double(insert, 3, k.time);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Spells out the index order as a condition. For score 100, time 30 and uid "b", the rows
        // ahead are those with a higher score, those with 100 and a time under 30, and those equal
        // in both with a uid before "b". The best row counts 0.
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM e WHERE s > ?1 OR (s = ?1 AND (t < ?2 OR (t = ?2 AND uid < ?3)))",
                           -1, &place, nullptr);
        sqlite3_prepare_v2(db, "SELECT uid, s, t FROM e ORDER BY s DESC, t, uid LIMIT ?1 OFFSET ?2", -1, &window, nullptr);
    }
    ~SqlBoard() {
        // Statements are finalized before the close, because sqlite3_close refuses a connection
        // that still has open ones.
        sqlite3_finalize(place);
        sqlite3_finalize(window);
        sqlite3_close(db);
    }
};

void BM_PlaceSqlScan(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    SqlBoard board(size);
    // The same seed as BM_Place and BM_PlaceBruteForce, so all three ask for the same players in
    // the same order.
    std::mt19937 rng(1);
    for (auto _ : state) {
        Server::RankKey k = KeyOf(static_cast<int>(rng() % size));
        sqlite3_bind_int64(board.place, 1, k.k1);
        sqlite3_bind_double(board.place, 2, k.time);
        sqlite3_bind_text(board.place, 3, k.uid.c_str(), -1, SQLITE_TRANSIENT);
        // COUNT yields exactly one row, so one step is enough. The reset below lets the statement
        // be bound again.
        sqlite3_step(board.place);
        benchmark::DoNotOptimize(sqlite3_column_int64(board.place, 0));
        sqlite3_reset(board.place);
    }
}
BENCHMARK(BM_PlaceSqlScan)->Arg(10000);

void BM_WindowSqlScan(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    SqlBoard board(size);
    std::mt19937 rng(2);
    for (auto _ : state) {
        sqlite3_bind_int(board.window, 1, kWindow);
        // SQLite steps over the skipped rows one by one, so the cost grows with the offset.
        sqlite3_bind_int(board.window, 2, static_cast<int>(rng() % (size - kWindow)));
        while (sqlite3_step(board.window) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(board.window, 1));
        sqlite3_reset(board.window);
    }
}
BENCHMARK(BM_WindowSqlScan)->Arg(10000);

// A backend on a file, as the game keeps it in the player's folder.
std::unique_ptr<Server::Backend> OpenBackend(const std::string& name) {
    // Each backend starts from an empty board, whatever an earlier call left behind. Removing a
    // file that does not exist is not an error.
    std::filesystem::remove(TempPath(name));
    std::filesystem::remove(TempPath(name + ".secret"));
    Server::BackendOptions options;
    options.databasePath = TempPath(name);
    options.maintainerKey = std::string(40, 'k');
    std::string error;
    auto backend = Server::Backend::Open(options, error);
    if (!backend) std::abort();
    return backend;
}

std::string PushData(const std::string& uid, int64_t score, const char* board) {
    // The JSON library reads a braced list of pairs that each start with a string as an object, so
    // the nested braces become nested objects.
    return json{{"player", {{"pid", uid}, {"s", score}, {"t", 30.5}, {"sid", 21}}}, {"country", board},
                {"cloudFairIndex", 1}, {"playerCountry", "NO"}, {"playerNickname", "Nova"}}.dump();
}

// Every push is a new best of one of 10k players, so every push writes.
void BM_PushEmbedded(benchmark::State& state, const char* board) {
    // The board's name is part of the file name, so the global and daily runs do not share a
    // database.
    auto backend = OpenBackend(std::string("push_") + board + ".db");
    int64_t n = 0;
    for (auto _ : state) {
        // Players take turns while the score keeps rising: player0 pushes 1 first and 10001 on its
        // next turn, so it always beats its own earlier score.
        std::string uid = "player" + std::to_string(n % 10000);
        Server::Reply reply = backend->Call(Server::Identity::Player(uid), "pushPlayer", PushData(uid, ++n, board));
        if (!reply.ok()) state.SkipWithError(reply.message.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PushEmbedded, global, "global")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PushEmbedded, daily, "daily")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole rating function in-process: lock, transaction, JSON in and out, a portion around the player.
void BM_GetRatingEmbedded(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    // Kept between calls for the same reason as the boards, and more so, since every entry goes in
    // through a full pushPlayer call.
    static std::map<int, std::unique_ptr<Server::Backend>> backends;
    auto& backend = backends[size];
    if (!backend) {
        backend = OpenBackend("rating_" + std::to_string(size) + ".db");
        for (int i = 0; i < size; ++i) {
            Server::RankKey k = KeyOf(i);
            // PushData gives everyone the same time, so here players with equal scores tie on time
            // as well.
            backend->Call(Server::Identity::Player(k.uid), "pushPlayer", PushData(k.uid, k.k1, "global"));
        }
    }
    std::mt19937 rng(3);
    for (auto _ : state) {
        std::string request = json{{"pid", "player" + std::to_string(rng() % size)}, {"country", "global"},
                                   {"cloudFairIndex", 1}}.dump();
        benchmark::DoNotOptimize(backend->Call(Server::Identity::Nobody(), "getRating", request));
    }
    state.SetComplexityN(size);
}
BENCHMARK(BM_GetRatingEmbedded)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMicrosecond);

// The same pushes over loopback HTTP, one keep-alive connection.
void BM_PushHttp(benchmark::State& state) {
    auto backend = OpenBackend("push_http.db");
    Server::HttpServer server(*backend, Server::HttpServerOptions{});
    std::string error;
    // Binding comes before the thread starts, so the port is known and a failure can return with
    // no thread to join.
    if (!server.Bind(error)) return state.SkipWithError(error.c_str());
    // Serve holds its thread until Stop, so it cannot run on the benchmark's own.
    std::thread serving([&] { server.Serve(); });
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    // Turns off Nagle's algorithm, which can hold back small packets and would add waiting to the
    // measured time.
    client.set_tcp_nodelay(true);
    auto session = client.Post("/auth/anonymous", "", "application/json");
    json parsed = json::parse(session->body);
    std::string uid = parsed["user"]["uid"];
    httplib::Headers auth{{"Authorization", "Bearer " + parsed["idToken"].get<std::string>()}};
    // All pushes come from the one signed-in player, and the rising score makes each a new best.
    int64_t n = 0;
    for (auto _ : state) {
        auto r = client.Post("/functions/pushPlayer", auth, "{\"data\":" + PushData(uid, ++n, "global") + "}",
                             "application/json");
        if (!r || r->status != 200) state.SkipWithError("a push failed");
    }
    state.SetItemsProcessed(state.iterations());
    // Stop has to come before the join, which would otherwise wait forever. The join in turn must
    // come before server and backend are destroyed.
    server.Stop();
    serving.join();
}
BENCHMARK(BM_PushHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

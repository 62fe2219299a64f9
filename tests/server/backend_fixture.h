#pragma once
// A backend in memory on a clock the test moves, with helpers that speak JSON.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/backend.h"

namespace Testing {

using nlohmann::json;

// 2024-05-15 12:00 UTC, a Wednesday.
constexpr int64_t kNoonMs = 1715774400000;

struct Answer {
    Server::Status status = Server::Status::Ok;
    json value;  // the answer (Ok) or the current value (FailedPrecondition)
    std::string message;
    std::string etag;
    bool ok() const { return status == Server::Status::Ok; }
};

Answer ToAnswer(const Server::Reply& reply);

class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Opens (again) on databasePath, ":memory:" unless a test chose a file.
    void Reopen();

    Answer Call(const Server::Identity& who, const std::string& function, const json& data);
    Answer Db(const Server::Identity& who, Server::DbMethod method, const std::string& path,
              const json& body = nullptr, std::optional<std::string> ifMatch = std::nullopt);
    Answer Get(const Server::Identity& who, const std::string& path) { return Db(who, Server::DbMethod::Get, path); }
    // What the maintainer sees at path.
    json Dump(const std::string& path = "");
    Answer Auth(const Server::Identity& who, Server::AuthOp op, const json& body = json::object());
    // Makes an anonymous account and returns its identity (token in *token when asked).
    Server::Identity NewPlayer(std::string* token = nullptr);

    // A push of a result to a board.
    Answer Push(const std::string& uid, const std::string& board, int64_t score, double time, int season = 1,
                int sid = 0);

    Server::ManualClock clock{kNoonMs};
    Server::BackendOptions options;
    std::string databasePath = ":memory:";
    std::unique_ptr<Server::Backend> backend;
    const Server::Identity maintainer = Server::Identity::Maintainer();
};

}  // namespace Testing

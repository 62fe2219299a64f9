#pragma once
// The realtime JSON tree: reads, writes (replace, partial update, removal, conditional on an ETag),
// server timestamps, and listeners that hear "put" and "patch" events. Not locked: the backend calls it
// under its lock and inside its transaction, and calls Flush or Discard when the transaction ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "server/clock.h"
#include "server/db_path.h"
#include "server/reply.h"
#include "server/storage.h"

namespace Server {

// What a listener hears: "put" (data replaces the value at path) or "patch" (data's children replace
// those at path); path is relative to the listened path and starts with "/"; data is JSON text.
struct DbEvent {
    std::string type;
    std::string path;
    std::string data;
};
using SubscriptionId = uint64_t;
using DbListener = std::function<void(const DbEvent&)>;

enum class DbMethod { Get, Put, Patch, Delete };

struct DbRequest {
    DbMethod method = DbMethod::Get;
    std::string path;
    std::string body;                    // Put and Patch: JSON text
    bool wantEtag = false;               // Get: answer the value's ETag too
    std::optional<std::string> ifMatch;  // Put and Delete: only while the value's ETag is this
};

class RealtimeDatabase {
public:
    RealtimeDatabase(Storage& storage, const Clock& clock);
    ~RealtimeDatabase();

    // A client's request, judged by the access rules. Get answers the value, Put the value written,
    // Patch the children written, Delete null; a refused conditional write answers FailedPrecondition
    // with the current value and its ETag.
    Reply Handle(const Identity& who, const DbRequest& request);
    // Calls listener with a "put" of the value now, then with every change at, above or below path.
    // 0 with the refusal when the reader may not read there.
    SubscriptionId Subscribe(const Identity& who, const std::string& path, DbListener listener, Reply& refusal);
    void Unsubscribe(SubscriptionId id);

    // The backend's own access, without rules.
    bool Read(const Keys& path, nlohmann::json& out);
    // Replaces the value at path (null removes); listeners hear it at Flush.
    bool Write(const Keys& path, const nlohmann::json& value);

    // The transaction committed: listeners hear its changes. Or it rolled back: they are forgotten.
    void Flush();
    void Discard();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Server

#pragma once
// The realtime JSON tree: reads, writes (replace, partial update, removal, conditional on an ETag),
// server timestamps, and listeners that hear "put" and "patch" events. Not locked: the backend calls it
// under its lock and inside its transaction, and calls Flush or Discard when the transaction ends.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "server/clock.h"
#include "server/db_request.h"
#include "server/db_path.h"
#include "server/reply.h"
#include "server/storage.h"

namespace Server {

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

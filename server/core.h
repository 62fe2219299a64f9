#pragma once
// What the backend's functions work on, all guarded by the backend's lock and inside its transaction.
// Internal to the backend.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "server/boards.h"
#include "server/clock.h"
#include "server/realtime_database.h"
#include "server/reply.h"
#include "server/storage.h"

namespace Server {

struct Core {
    Storage& storage;
    const Clock& clock;
    RealtimeDatabase& db;
    Boards& boards;
    int32_t portionSize;
};

using FunctionHandler = Reply (*)(Core& core, const Identity& who, const nlohmann::json& data);

Reply InvalidArgument(const std::string& why);
Reply StorageFailure();

}  // namespace Server

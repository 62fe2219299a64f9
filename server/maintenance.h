#pragma once
// Maintenance functions for the people who run the backend. Internal to the backend.
#include "server/core.h"

namespace Server {

// Removes records that are not player records (wrong types under the known keys) and their entries of
// the season.
Reply DeleteCorruptedRecords(Core& core, const Identity& who, const nlohmann::json& data);
// Removes the entries of accounts that no longer exist from one board.
Reply Normalize(Core& core, const Identity& who, const nlohmann::json& data);
Reply GetPlayersNum(Core& core, const Identity& who, const nlohmann::json& data);
// The ids of the records that lack a key.
Reply GetPlayersWithUndefined(Core& core, const Identity& who, const nlohmann::json& data);
// Queues a message for a player's device.
Reply SendMessage(Core& core, const Identity& who, const nlohmann::json& data);

}  // namespace Server

#pragma once
// The rating functions: pushing a result, deleting a player, reading a portion of a board and the
// country boards' sizes. Internal to the backend; the requests and answers are in server/README.md.
#include "server/core.h"

namespace Server {

Reply PushPlayer(Core& core, const Identity& who, const nlohmann::json& data);
Reply DeletePlayer(Core& core, const Identity& who, const nlohmann::json& data);
Reply GetRating(Core& core, const Identity& who, const nlohmann::json& data);
Reply GetCountries(Core& core, const Identity& who, const nlohmann::json& data);

// Puts the entry on the board (and into storage) when the account has none there or this one ranks
// before it; false only when storage failed.
bool PutIfBetter(Core& core, const BoardId& id, const BoardEntry& entry, bool& replaced);

}  // namespace Server

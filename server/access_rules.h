#pragma once
// Who may read and write what in the JSON tree:
// - a maintainer: everything;
// - anyone: "balance", "config" and "analytics/58" and what is below them; one player's record
//   "players/{uid}" (another player's without its social token "tk");
// - a player: its own record, except that "dc", "wc", "cmpt" and "cm/{mission}/pd" stay as the
//   server wrote them; another player's "pv" only by one more than it holds;
// - anyone: a counter below "analytics/58" only by one more than it holds;
// - nothing else. Internal to the backend.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "server/db_path.h"
#include "server/reply.h"
#include "server/storage.h"

namespace Server {

// A write of a request: the value (after server values) that replaces the subtree at path.
struct TreeWrite {
    Keys path;
    const nlohmann::json* value;  // null (or a JSON null) removes
};

// PermissionDenied or Unauthenticated with a reason when the reader may not read at path.
Status CheckRead(const Identity& who, const Keys& path, std::string& why);
// Removes what the reader may not see from a value read (or heard) at path; false when none of it may be
// seen.
bool FilterForReader(const Identity& who, const Keys& path, nlohmann::json& value);
// Ok when every write of one request is allowed, judged against what storage holds now. Internal when
// storage fails.
Status CheckWrites(const Identity& who, const std::vector<TreeWrite>& writes, Storage& storage, std::string& why);

}  // namespace Server

#pragma once
// The JSON tree as leaves: values are taken apart into scalars at paths and put together again.
// Internal to the backend.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "server/db_path.h"
#include "server/storage.h"

namespace Server {

// Replaces every {".sv": "timestamp"} by now; false when another server value is asked for.
bool ResolveServerValues(nlohmann::json& value, int64_t nowMs, std::string& why);
// Whether every key of the value is valid and path keys plus nesting stay within the depth bound.
bool IsStorableValue(const nlohmann::json& value, size_t pathDepth, std::string& why);
// The value as leaves below path (arrays become objects keyed "0", "1", ...); nulls and empty
// containers make no leaf.
void Flatten(const nlohmann::json& value, const std::string& path, std::vector<Leaf>& out);
// The value at path from its leaves (as ReadTree gives them); null when there are none. An object
// whose keys are the numbers 0..n-1 with few gaps reads as an array.
nlohmann::json Assemble(const std::string& path, const std::vector<Leaf>& leaves);
// The value at keys[from...] inside value; null when absent.
const nlohmann::json* Find(const nlohmann::json& value, const Keys& keys, size_t from = 0);

}  // namespace Server

#pragma once
// Reading JSON that comes from outside: bounded size and depth (the engine's parser, which counts the
// depth as it goes), valid UTF-8, one value. Internal to the backend.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Server {

// False with a reason when the text is too large, nested deeper than maxDepth, or not one JSON value.
bool ParseInput(std::string_view text, size_t maxDepth, nlohmann::json& out, std::string& why);
// JSON text of a value that came through ParseInput or the storage (never throws).
std::string Dump(const nlohmann::json& value);

}  // namespace Server

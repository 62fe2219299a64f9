#pragma once
// Every JSON text that comes from outside is read through here. Nesting is limited, so a deep document
// can neither eat the memory nor overflow the stack (the library writes and compares values
// recursively), and a failure says what is wrong and where.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Engine {

// Deeper than any document of the game; arrays and objects count one level each.
constexpr int kJsonMaxDepth = 64;

// The value of text, or a discarded value (is_discarded()) with, in error, what is wrong and where:
// "number overflow parsing '1e400' at line 1, column 11 (byte 11)".
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth);
// As ParseJson, for texts that must hold an object: a discarded value with error "not JSON: <where>" or
// "<what> is not a JSON object" otherwise.
nlohmann::json ParseJsonObject(std::string_view text, std::string_view what, std::string* error);
// Whether text is one JSON value within the nesting limit; builds nothing.
bool IsValidJson(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth);

}  // namespace Engine

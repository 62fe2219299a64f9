/*
 * Turns outside text into a JSON value within size and depth bounds, and values back into text.
 */
#include "server/json_input.h"

#include <nlohmann/json.hpp>

#include "engine/json_parse.h"
#include "server/limits.h"

namespace Server {

bool ParseInput(std::string_view text, size_t maxDepth, nlohmann::json& out, std::string& why) {
    // Tested before parsing, so oversized text costs no parser work; exactly 1048576 bytes passes.
    if (text.size() > kMaxRequestBytes) {
        why = "The request is larger than " + std::to_string(kMaxRequestBytes) + " bytes";
        return false;
    }
    std::string error;
    out = Engine::ParseJson(text, &error, static_cast<int>(maxDepth));
    if (out.is_discarded()) {
        why = "The request is not valid JSON: " + error;
        return false;
    }
    return true;
}

std::string Dump(const nlohmann::json& value) {
    // Invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Server

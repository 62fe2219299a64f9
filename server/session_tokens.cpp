/*
 * Issues and checks signed session tokens of three parts joined by dots: header, payload,
 * signature. Verify checks shape, header and signature before it parses the payload, and returns
 * the account id or nothing. It consults no list of tokens, so one stays valid until it expires or
 * the secret changes.
 */
#include "server/session_tokens.h"

#include <nlohmann/json.hpp>

#include "server/crypto_util.h"
#include "server/json_input.h"
#include "server/limits.h"

namespace Server {

namespace {
const std::string kHeader = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
}

std::string SessionTokens::Issue(const std::string& uid, int64_t nowMs) const {
    // Token times are whole seconds: 5999 ms counts as second 5.
    int64_t now = nowMs / 1000;
    std::string payload =
        Base64UrlEncode(Dump({{"uid", uid}, {"iat", now}, {"exp", now + lifetimeSeconds_}}));
    std::string signedPart = kHeader + "." + payload;
    return signedPart + "." + Base64UrlEncode(HmacSha256(secret_, signedPart));
}

std::optional<std::string> SessionTokens::Verify(std::string_view token, int64_t nowMs) const {
    if (token.size() > 4096) return std::nullopt;
    size_t first = token.find('.');
    size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) return std::nullopt;
    // Only this exact header passes, so a token cannot choose another algorithm.
    if (token.substr(0, first) != kHeader) return std::nullopt;
    std::string signature;
    if (!Base64UrlDecode(token.substr(second + 1), signature)) return std::nullopt;
    if (!ConstantTimeEqual(signature, HmacSha256(secret_, token.substr(0, second)))) return std::nullopt;
    std::string payloadText;
    if (!Base64UrlDecode(token.substr(first + 1, second - first - 1), payloadText)) return std::nullopt;
    nlohmann::json payload;
    std::string why;
    if (!ParseInput(payloadText, 4, payload, why) || !payload.is_object()) return std::nullopt;
    auto uid = payload.find("uid");
    auto exp = payload.find("exp");
    if (uid == payload.end() || !uid->is_string() || exp == payload.end() || !exp->is_number_integer())
        return std::nullopt;
    // A token is refused from its expiry second on: exp 100 passes at 99999 ms and fails at
    // 100000.
    if (exp->get<int64_t>() <= nowMs / 1000) return std::nullopt;
    return uid->get<std::string>();
}

}  // namespace Server

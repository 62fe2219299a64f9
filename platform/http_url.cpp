/*
 * Splits an http or https URL into scheme, host, port, origin and request path. The text is cut
 * from left to right: the scheme up to "://", the authority up to the first '/', '?' or '#', then
 * the rest. The result is filled in only after the last check, so a failure leaves out as it was
 * and puts the reason in why.
 */
#include "platform/http_url.h"

#include <cctype>
#include <charconv>

namespace Platform {
namespace {

bool IsHostChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }

}  // namespace

bool ParseHttpUrl(const std::string& url, HttpUrl& out, std::string& why) {
    // Set first as the reason for each early return below that gives none of its own.
    why = "not an http or https URL: " + url;
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = url.substr(0, schemeEnd);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    size_t authorityStart = schemeEnd + 3;
    size_t pathAt = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(authorityStart, pathAt == std::string::npos ? std::string::npos
                                                                                    : pathAt - authorityStart);
    if (authority.empty()) return false;
    if (authority.find('@') != std::string::npos) {
        why = "a URL with a user name or password is refused: " + url;
        return false;
    }
    std::string host, portText;
    // An IPv6 address holds colons itself, so the brackets mark where the host ends: "[::1]:8080"
    // gives host "[::1]" and port 8080.
    if (authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        host = authority.substr(0, close + 1);
        for (size_t i = 1; i < close; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.') return false;
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            portText = authority.substr(close + 2);
        }
    } else {
        size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
        if (host.empty()) return false;
        for (unsigned char c : host)
            if (!IsHostChar(c)) return false;
    }
    int port = scheme == "https" ? 443 : 80;
    // The back() test catches "host:", where portText is as empty as it is with no colon at all.
    if (authority.back() == ':' || !portText.empty()) {
        // Parsing stops at the first character that is no digit, so "80x" reads as 80 and is
        // refused because end falls short of the text.
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() || port < 1 ||
            port > 65535) {
            why = "the port of " + url + " is not a number from 1 to 65535";
            return false;
        }
    }
    std::string rest = pathAt == std::string::npos ? "" : url.substr(pathAt);
    if (size_t fragment = rest.find('#'); fragment != std::string::npos) rest.resize(fragment);
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7F) {
            why = "the URL holds a space or a control character: " + url;
            return false;
        }
    out.scheme = scheme;
    out.host = host;
    out.port = port;
    out.origin = scheme + "://" + authority;
    out.path = rest.empty() || rest[0] != '/' ? "/" + rest : rest;
    why.clear();
    return true;
}

}  // namespace Platform

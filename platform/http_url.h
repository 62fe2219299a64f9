#pragma once
// The one reading of an http or https URL that the game's clients accept.
#include <string>

namespace Platform {

struct HttpUrl {
    std::string scheme;  // "http" or "https"
    std::string host;    // a name, an IPv4 address, or an IPv6 address in brackets
    int port = 0;        // the URL's, else the scheme's default
    std::string origin;  // scheme://host[:port], as given
    std::string path;    // "/..." with the query, without the fragment; "/" when the URL has none
};

// False with the reason in why for anything but http(s)://host[:port][/path]; user names and passwords
// in the URL are refused, as is a port outside 1..65535.
bool ParseHttpUrl(const std::string& url, HttpUrl& out, std::string& why);

}  // namespace Platform

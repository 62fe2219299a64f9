/*
 * Derives a region code from the locale text in the environment, by cutting the string itself.
 */
#include "platform/device_region.h"

#include <cstdlib>

namespace Platform {
namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::string RegionOfLocale(std::string_view locale) {
    // With neither mark present, end is npos and substr keeps the whole name.
    size_t end = locale.find_first_of(".@");
    std::string_view name = locale.substr(0, end);
    size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view region = name.substr(underscore + 1);
    if (region.size() != 2 || !IsAsciiLetter(region[0]) || !IsAsciiLetter(region[1])) return {};
    std::string code(region);
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return code;
}

// An empty variable counts as unset, but a set one ends the search even without a region: LC_ALL=C
// gives "" although LANG is de_DE.UTF-8.
std::string DeviceRegion() {
    // The first variable that is set decides, as it does for the C library.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return RegionOfLocale(value);
    return {};
}

}  // namespace Platform

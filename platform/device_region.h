#pragma once
// The device's region: the territory of the user's locale, as an upper-case two-letter code.
#include <string>
#include <string_view>

namespace Platform {

// The region of a locale name such as "de_DE.UTF-8" or "pt_BR@latin" ("DE", "BR"); empty when the name
// names none ("C", "POSIX", "en", "", or anything that is not two letters after the '_').
std::string RegionOfLocale(std::string_view locale);
// The region of this process's locale: LC_ALL, else LC_MESSAGES, else LANG (the first one set).
std::string DeviceRegion();

}  // namespace Platform

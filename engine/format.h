#pragma once
// Positional formatting with "{0}", "{1}" placeholders, the notation the game's log lines are written in.
// Booleans print as True / False; floats print in their shortest round-trip form.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

std::string ToText(bool v);
std::string ToText(int64_t v);
std::string ToText(uint64_t v);
std::string ToText(double v);
std::string ToText(float v);
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
std::string ToText(T v) {
    if constexpr (std::is_signed_v<T>) return ToText(static_cast<int64_t>(v));
    else return ToText(static_cast<uint64_t>(v));
}

// Replaces {N} by the N-th argument; "{{" and "}}" stand for braces; unknown indices are kept as written.
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, std::vector<std::string>{ToText(args)...});
}

// The text in double quotes, as log lines name things.
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The double nearest to a float's shortest decimal form, so that 0.1f is written to JSON as 0.1 and
// reads back as 0.1f; not-finite values pass unchanged.
double ShortestDouble(float v);

// Joins texts with a separator.
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace Engine

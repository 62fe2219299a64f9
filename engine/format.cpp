/*
 * Turns values into text and fills numbered placeholders. Format first passes each argument
 * through a ToText overload, so FormatArgs only copies finished strings. Floating-point values go
 * through to_chars, which ignores the locale.
 */
#include "engine/format.h"

#include <charconv>
#include <cmath>

namespace Engine {

std::string ToText(bool v) { return v ? "True" : "False"; }
std::string ToText(int64_t v) { return std::to_string(v); }
std::string ToText(uint64_t v) { return std::to_string(v); }

std::string ToText(double v) {
    char buf[64];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Kept apart from the double overload, since widening first would print 0.1f as
// 0.10000000149011612.
std::string ToText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are handled before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                size_t index = 0;
                auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The whole text between the braces must be a number within range. For "{}", "{x}"
                // or "{1a}" the brace is copied like any other character and the scan goes on
                // behind it.
                if (!digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size() &&
                    index < args.size()) {
                    out += args[index];
                    // Jumps past the placeholder; the inserted argument is not scanned, so braces
                    // inside it stay as they are.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

double ShortestDouble(float v) {
    if (!std::isfinite(v)) return v;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double out = v;
    // Parsing the float's short text as a double gives the nearest double to that decimal, which a
    // plain cast would not.
    std::from_chars(buf, end, out);
    return out;
}

}  // namespace Engine

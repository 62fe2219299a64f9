/*
 * Translates between key codes and written names. Letters, digits and F-keys are computed from
 * their place in the KeyCode ranges, and the other keys come from one table that both directions
 * search from the top. KeyFromName accepts each alias in that table, while KeyName gives back a
 * single spelling.
 */
#include "engine/input/key_names.h"

#include <array>
#include <utility>

namespace Engine {
namespace {

// The keys whose names are not their letter, digit or F-number; the first name of a key is its own.
constexpr std::array<std::pair<std::string_view, KeyCode>, 29> kNamed{{
    {"Space", KeyCode::Space},
    {"Enter", KeyCode::Return},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Esc", KeyCode::Escape},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Delete", KeyCode::Delete},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"Shift", KeyCode::LeftShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"Ctrl", KeyCode::LeftControl},
    {"LeftCtrl", KeyCode::LeftControl},
    {"RightCtrl", KeyCode::RightControl},
    {"Alt", KeyCode::LeftAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"RightAlt", KeyCode::RightAlt},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl},
}};

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Relies on A to Z, Alpha0 to Alpha9 and F1 to F12 each being consecutive in KeyCode.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = Lower(name[0]);
        if (c >= 'a' && c <= 'z') return Offset(KeyCode::A, c - 'a');
        if (c >= '0' && c <= '9') return Offset(KeyCode::Alpha0, c - '0');
    }
    // Names of two or three characters starting with F are settled here and never reach the table,
    // so an entry of that shape added to kNamed would not be found. "f11" gives n = 11 and so F1 +
    // 10; "F0", "F01" and "F13" give none.
    if (name.size() >= 2 && name.size() <= 3 && Lower(name[0]) == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (name[1] != '0' && n >= 1 && n <= 12) return Offset(KeyCode::F1, n - 1);
        return std::nullopt;
    }
    for (const auto& [named, key] : kNamed)
        if (SameName(named, name)) return key;
    return std::nullopt;
}

std::string KeyName(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + k - static_cast<int>(KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Alpha0)));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
    // The first match wins, so table order decides the spelling: Return gives "Enter" and
    // LeftShift gives "Shift", though their other names are accepted as input.
    for (const auto& [named, code] : kNamed)
        if (code == key) return std::string(named);
    return {};
}

}  // namespace Engine

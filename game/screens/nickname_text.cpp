#include "game/screens/nickname_text.h"

#include "engine/ui/rich_text.h"
#include "game/progress/player.h"

namespace Velorin::NicknameText {
namespace {

bool IsSpace(uint32_t c) {
    return c == ' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Characters that are never drawn as themselves or that change how their neighbours are drawn.
bool IsForbidden(uint32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0 and C1 controls, DEL
    if (c == '<' || c == '>') return true;                   // rich-text tags
    if (c == 0xFFFD || c == 0xFEFF || c == 0x00AD) return true;  // undecodable bytes, BOM, soft hyphen
    if (c >= 0x200B && c <= 0x200F) return true;             // zero-width characters, LRM, RLM
    if (c >= 0x2028 && c <= 0x202E) return true;             // line and paragraph separators, bidi embeddings
    if (c >= 0x2060 && c <= 0x206F) return true;             // word joiner, isolates, deprecated format
    if (c == 0x061C || c == 0x180E) return true;             // Arabic letter mark, Mongolian vowel separator
    if (c >= 0xFFF9 && c <= 0xFFFB) return true;             // interlinear annotations
    if (c >= 0xE000 && c <= 0xF8FF) return true;             // private use
    if (c >= 0xD800 && c <= 0xDFFF) return true;             // surrogates
    if (c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return true;  // not characters
    return false;
}

std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

}  // namespace

std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (size_t i = 0; i < text.size();) {
        uint32_t c = Engine::NextCodepoint(text, i);
        if (IsSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (IsForbidden(c)) continue;
        if (pendingSpace && !out.empty()) out += ' ';
        pendingSpace = false;
        Engine::AppendUtf8(out, c);
    }
    // A blank typed last stays, so that the next word can follow it.
    if (pendingSpace && !out.empty()) out += ' ';
    return out;
}

std::string Normalize(std::string_view text) { return Trim(Clean(text)); }

bool IsAcceptable(std::string_view text) {
    std::string nickname = Normalize(text);
    size_t length = Engine::CodepointCount(nickname);
    return length > 1 && length <= kMaxLength && Player::HasNickname(nickname);
}

std::string ForDisplay(std::string_view nickname) {
    std::string clean = Normalize(nickname);
    size_t i = 0;
    for (size_t n = 0; n < kMaxLength && i < clean.size(); ++n) Engine::NextCodepoint(clean, i);
    return Trim(clean.substr(0, i));
}

}  // namespace Velorin::NicknameText

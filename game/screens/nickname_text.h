#pragma once
// What a nickname may hold. Nicknames are typed by players and shown to every other player in rich-text
// labels, so what could change how a label draws is never part of one: control and format characters
// (bidirectional overrides and isolates, zero-width characters, the byte-order mark), line and paragraph
// separators, bytes that are not UTF-8, and the angle brackets of rich-text tags. Letters of any script,
// right-to-left ones included, are kept as typed.
#include <cstddef>
#include <string>
#include <string_view>

namespace Velorin::NicknameText {

// Longest nickname, in code points (what the nickname field accepts).
inline constexpr size_t kMaxLength = 20;

// The text without what a nickname may not hold; runs of white space become one blank.
std::string Clean(std::string_view text);
// Clean and trimmed: what is stored when a nickname is confirmed.
std::string Normalize(std::string_view text);
// Whether the text can be confirmed: once normalized, more than one character, at most kMaxLength, and
// not "Unknown" (which counts as no nickname).
bool IsAcceptable(std::string_view text);
// How a nickname from any record is drawn: cleaned, trimmed and cut to kMaxLength.
std::string ForDisplay(std::string_view nickname);

}  // namespace Velorin::NicknameText

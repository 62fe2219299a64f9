#pragma once
// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are not well-formed.
#include <cstddef>
#include <string_view>

namespace Engine {

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none. Precondition: i < s.size().
size_t Utf8SequenceAt(std::string_view s, size_t i);
// Whether the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace Engine

#pragma once
// The bounds every request is held to, wherever it comes from.
#include <cstddef>

namespace Server {

constexpr size_t kMaxRequestBytes = 1 << 20;  // a body, a function's data
constexpr size_t kMaxDepth = 32;              // path keys plus nesting of the value below them
constexpr size_t kMaxPathBytes = 768;
constexpr size_t kMaxTextBytes = 1024;        // a nickname, an id, a country in a function's data

}  // namespace Server

#pragma once
// Keys by the names a player writes them ("Space", "Left", "Enter", "F11", "A", "7"), for scripts and
// settings. Case does not matter.
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/key_code.h"

namespace Engine {

// The key of a name, or none when no key is called so.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The name a player writes for a key ("Left" for LeftArrow); empty for None.
std::string KeyName(KeyCode key);

}  // namespace Engine

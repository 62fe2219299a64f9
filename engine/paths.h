#pragma once
#include <filesystem>

namespace Engine {
// The folder where the game keeps what it stores for the player: $VELORIN_DATA_DIR if set, else
// $XDG_DATA_HOME/velorin, else ~/.local/share/velorin. Created on first use.
std::filesystem::path PersistentDataPath();
// Overrides the folder (tests, tools); an empty path returns to the default.
void SetPersistentDataPath(const std::filesystem::path& path);
}  // namespace Engine

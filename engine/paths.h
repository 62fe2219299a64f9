#pragma once
#include <filesystem>

namespace Engine {
// The folder where the game keeps what it stores for the player: the folder set with
// SetPersistentDataPath, else $VELORIN_DATA_DIR, else $XDG_DATA_HOME/velorin, else
// ~/.local/share/velorin. Created on first use. Every file the game writes for the player goes here.
std::filesystem::path PersistentDataPath();
// Overrides the folder (the program's --data-dir, tests, tools); an empty path returns to the default.
void SetPersistentDataPath(const std::filesystem::path& path);

// The folder that holds the running program; empty when the system does not say.
std::filesystem::path ExecutableDirectory();
}  // namespace Engine

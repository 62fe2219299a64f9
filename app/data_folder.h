#pragma once
// The player's data folder: where every file the game writes for the player goes (settings, the profile
// cache, the embedded backend's database).
#include <string>

namespace App {

// Makes dir (the --data-dir value) the persistent data folder, creating it if needed. False, with the
// reason in error, when it is empty, is not a folder, cannot be created or cannot be written to.
bool UseDataFolder(const std::string& dir, std::string& error);

}  // namespace App

#pragma once
// Where the game's own data is read from: the folder that holds config/build.json and assets/ (the
// balance, localization and whatever else ships with the game). One folder, chosen once at start.
#include <filesystem>
#include <string>

namespace App {

// The folder given (with --root), else $VELORIN_ROOT, else the data folder installed beside the
// program (<prefix>/share/velorin for <prefix>/bin/velorin), else the source tree the program was
// built from. A folder given must exist, $VELORIN_ROOT must hold config/build.json; the last two count
// only when they hold it. Empty, with the reason in error, when there is none.
std::filesystem::path FindDataRoot(const std::string& given, std::string& error);

// Whether root holds every file the game cannot start without; else false with what is missing.
bool CheckGameData(const std::filesystem::path& root, std::string& error);

}  // namespace App

#pragma once
// velorin-tool shuffle-save: lays a map layout out from a description the content developer writes (the
// cast of bodies with their sizes and belts, the two start zones, the background tints; positions given or
// drawn from a seed) and saves it with the map's own layout saver, as the game reads it back.
#include <filesystem>
#include <string>
#include <vector>

namespace App {

// Runs the command with the arguments after its name; root is the game's data folder (its assets/ is where
// the layout goes unless --out says otherwise), found on demand. Returns the exit code: 0 saved, 1 the
// description or the layout is unusable, 2 wrong arguments.
int ShuffleSave(const std::vector<std::string>& args, const std::string& givenRoot);

extern const char* const kShuffleSaveUsage;

}  // namespace App

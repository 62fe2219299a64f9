#pragma once
// The built game playing a script of a player's steps in a folder of its own, and what it leaves there:
// the log and the player's profile as velorin-tool prints it.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "run_program.h"

namespace Testing {

struct Played {
    ProgramResult result;
    std::filesystem::path dir;  // the script, its screenshots, and the player's folder "data"
    std::vector<std::string> Lines() const { return result.Lines(); }
};

// Plays the script in dir (made when missing, kept otherwise: a second play finds the first's data),
// from there, so that screenshots named without a folder land in it.
Played PlayScript(const std::filesystem::path& dir, const std::string& script,
                  std::vector<std::string> args = {"--headless"}, const RunOptions& options = {});

// The player's profile file of a data folder, as velorin-tool prints it; null (with a test failure) when
// it cannot be read.
nlohmann::json SavedProfile(const std::filesystem::path& data);

// The place of the first log line that holds the text; the line count when none does.
size_t LineHolding(const std::vector<std::string>& lines, const std::string& text, size_t from = 0);

}  // namespace Testing

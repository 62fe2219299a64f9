/*
 * Writes a script to disk, runs the game on it and hands back the output together with the folder.
 * SavedProfile then asks the tool for the profile in the data folder that a play leaves behind, so
 * it belongs after PlayScript. LineHolding searches the lines of such a run.
 */
#include "scripted_play.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Testing {

Played PlayScript(const std::filesystem::path& dir, const std::string& script, std::vector<std::string> args,
                  const RunOptions& options) {
    Played p;
    p.dir = dir;
    std::filesystem::create_directories(dir);
    WriteAll(dir / "play.txt", script);
    args.insert(args.end(), {"--data-dir", (dir / "data").string(), "--script", (dir / "play.txt").string()});
    RunOptions run = options;
    run.workingDirectory = dir;
    p.result = RunProgram(VELORIN_BINARY, args, run);
    return p;
}

nlohmann::json SavedProfile(const std::filesystem::path& data) {
    ProgramResult shown = RunProgram(VELORIN_TOOL, {"--data-dir", data.string(), "profile"});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    // Parsing without exceptions marks bad text as discarded; that is reported and becomes null.
    nlohmann::json profile = nlohmann::json::parse(shown.output, nullptr, false);
    EXPECT_FALSE(profile.is_discarded()) << shown.output;
    return profile.is_discarded() ? nlohmann::json() : profile;
}

size_t LineHolding(const std::vector<std::string>& lines, const std::string& text, size_t from) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

}  // namespace Testing

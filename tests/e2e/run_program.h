#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error, interleaved
    std::vector<std::string> Lines() const;
};

// Runs a program with arguments (no shell) and collects what it prints; input, when given, is its standard
// input. With interruptAfter the program gets SIGINT after that many seconds (it must print less than a pipe
// holds meanwhile).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::string>& input = std::nullopt,
                         std::optional<double> interruptAfter = std::nullopt);

// An empty folder of this name (and this process) under the system's temporary folder.
std::filesystem::path TempDir(const std::string& name);

}  // namespace Testing

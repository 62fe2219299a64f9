#pragma once
#include <string>
#include <vector>

namespace Testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error, interleaved
    std::vector<std::string> Lines() const;
};

// Runs a program with arguments (no shell) and collects what it prints.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace Testing

#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace Testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error, interleaved
    std::vector<std::string> Lines() const;
};

struct RunOptions {
    std::optional<std::string> input;          // its standard input
    std::optional<double> interruptAfter;      // SIGINT after that many seconds (it must print less than a
                                               // pipe holds meanwhile)
    std::filesystem::path workingDirectory;    // empty: this process's
    // Variables set (a value) or removed (none) in its environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

// Runs a program with arguments (no shell) and collects what it prints.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options);
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::string>& input = std::nullopt,
                         std::optional<double> interruptAfter = std::nullopt);

// A program running beside the test until Stop (or the end of the object) interrupts it with SIGINT.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& program, const std::vector<std::string>& args);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    int pid() const { return pid_; }
    // Waits up to the given seconds until the program has printed the fragment; false when it did not.
    bool WaitForOutput(const std::string& fragment, double seconds);
    // Interrupts the program and collects what it printed and its exit code.
    ProgramResult Stop();

private:
    void Drain(int timeoutMs);

    int pid_ = -1;
    int output_ = -1;
    ProgramResult result_;
};

}  // namespace Testing

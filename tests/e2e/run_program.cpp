/*
 * Runs programs as child processes and captures what they print through a pipe. Spawn does the
 * fork and exec for both ways of running. RunProgram blocks until the program has ended, while
 * BackgroundProgram keeps the pipe open and reads it in slices, so a test can wait for a piece of
 * output and then interrupt. Both read to the end of the output before they collect the exit
 * status.
 */
#include "run_program.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

namespace Testing {

namespace {

// Starts the program with its output (both streams) on the pipe out and, when in is open, its input on
// the pipe in; in the working directory and with the environment the options ask for.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const int out[2], const int in[2],
            const RunOptions& options = {}) {
    // The parent leaves here with the child's pid, or -1 when fork failed; everything below runs
    // in the child.
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (in[0] >= 0) {
        dup2(in[0], STDIN_FILENO);
        close(in[0]);
        // The child must drop its own copy of the write end, or it would never see the end of its
        // input.
        close(in[1]);
    }
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    for (auto& [name, value] : options.environment) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    // From here on a relative program path is resolved against the new directory.
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
}

}  // namespace

std::vector<std::string> ProgramResult::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(output);
    // "a\n\nb\n" gives "a", "" and "b": blank lines are kept, and the final newline adds none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::string>& input, std::optional<double> interruptAfter) {
    return RunProgram(program, args, RunOptions{input, interruptAfter, {}, {}});
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
    const std::optional<std::string>& input = options.input;
    ProgramResult result;
    int pipeFds[2];
    int inFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) return result;
    if (input && pipe(inFds) != 0) return result;
    pid_t pid = Spawn(program, args, pipeFds, inFds, options);
    // While the parent held this write end, the read loop below would never reach the end of the
    // output.
    close(pipeFds[1]);
    if (input) {
        // Inputs are small: they fit the pipe before the program has to drain its output.
        close(inFds[0]);
        std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading early must not end the test
        // A write may take only part of the data, so the loop goes on from where the last one
        // stopped.
        for (size_t at = 0; at < input->size();) {
            ssize_t n = write(inFds[1], input->data() + at, input->size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        close(inFds[1]);
    }
    if (options.interruptAfter) {
        std::this_thread::sleep_for(std::chrono::duration<double>(*options.interruptAfter));
        kill(pid, SIGINT);
    }
    char buffer[4096];
    // Reading comes before waitpid because a program blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal reports 128 plus its number, so SIGINT (2) gives 130.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    int noInput[2] = {-1, -1};
    pid_ = Spawn(program, args, pipeFds, noInput);
    close(pipeFds[1]);
    output_ = pipeFds[0];
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0) Stop();
}

// Waits up to the timeout for the first chunk, then takes only what is ready at once. At the end
// of the output it sets output_ to -1, which the callers' loops test.
void BackgroundProgram::Drain(int timeoutMs) {
    pollfd p{output_, POLLIN, 0};
    char buffer[4096];
    while (output_ >= 0 && poll(&p, 1, timeoutMs) > 0) {
        ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) {
            close(output_);
            output_ = -1;
            return;
        }
        result_.output.append(buffer, static_cast<size_t>(n));
        timeoutMs = 0;
    }
}

// Searches all output so far, so a fragment printed earlier or split between two reads is still
// found.
bool BackgroundProgram::WaitForOutput(const std::string& fragment, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (result_.output.find(fragment) == std::string::npos) {
        if (output_ < 0 || std::chrono::steady_clock::now() > until) return false;
        Drain(50);
    }
    return true;
}

ProgramResult BackgroundProgram::Stop() {
    if (pid_ <= 0) return result_;
    kill(pid_, SIGINT);
    while (output_ >= 0) Drain(1000);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the program as collected: a later Stop returns the stored result, and the destructor
    // sends no second signal.
    pid_ = -1;
    result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result_;
}

}  // namespace Testing

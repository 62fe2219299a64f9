#include "run_program.h"

#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace Testing {

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("velorin_e2e_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<std::string> ProgramResult::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(output);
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
    pid_t pid = fork();
    if (pid == 0) {
        if (input) {
            dup2(inFds[0], STDIN_FILENO);
            close(inFds[0]);
            close(inFds[1]);
        }
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (auto& [name, value] : options.environment) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (input) {
        // Inputs are small: they fit the pipe before the program has to drain its output.
        close(inFds[0]);
        std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading early must not end the test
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
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace Testing

/*
 * Runs a program as a child with both its output streams on one pipe, which a reader thread drains
 * into a buffer guarded by a mutex. Start returns once the child has announced its port; Signal
 * and Wait then end it and record its exit code.
 */
#include "tests/server/server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace Testing {

// A child still running is killed and reaped. The reader must be joined in any case, since
// destroying a joinable std::thread ends the test program.
ServerProcess::~ServerProcess() {
    if (pid_ > 0 && exitCode_ < 0) {
        kill(pid_, SIGKILL);
        Wait(5);
    }
    if (reader_.joinable()) reader_.join();
}

bool ServerProcess::Start(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv failed; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    // With this write end left open, the reader would never see end of file and joining it would
    // hang.
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex_);
            output_.append(buffer, static_cast<size_t>(n));
            grew_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        grew_.notify_all();
    });
    if (!WaitForOutput("Listening on ", timeoutSeconds)) return false;
    std::smatch m;
    std::string out = Output();
    if (!std::regex_search(out, m, std::regex("Listening on [^\\s]+:(\\d+)"))) return false;
    port_ = std::stoi(m[1]);
    return true;
}

void ServerProcess::Signal(int signal) {
    if (pid_ > 0 && exitCode_ < 0) kill(pid_, signal);
}

int ServerProcess::Wait(double timeoutSeconds) {
    // A child can be reaped only once, so later calls return the stored code.
    if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // Makes Output() complete before the exit code is handed back.
            if (reader_.joinable()) reader_.join();
            return exitCode_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

std::string ServerProcess::Output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

bool ServerProcess::WaitForOutput(const std::string& fragment, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return grew_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [&] { return output_.find(fragment) != std::string::npos; });
}

}  // namespace Testing

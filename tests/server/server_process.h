#pragma once
// velorin-server running beside the test: started, watched line by line, signalled and waited for.
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

class ServerProcess {
public:
    ~ServerProcess();
    // Starts the program and waits until it says where it listens; false (with Output() telling why)
    // when it exits or stays silent instead.
    bool Start(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds = 10);
    int Port() const { return port_; }
    void Signal(int signal);
    // The exit code (128 + the signal for a killed one), or -1 when it is still running after the timeout.
    int Wait(double timeoutSeconds = 10);
    // What it printed so far, standard output and standard error together.
    std::string Output() const;
    bool WaitForOutput(const std::string& fragment, double timeoutSeconds = 5) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int exitCode_ = -1;
    mutable std::mutex mutex_;
    mutable std::condition_variable grew_;
    std::string output_;
    std::thread reader_;
};

}  // namespace Testing

#pragma once
// Keeps a second copy of the game off a data folder that one copy is using: two games saving the same
// files would each overwrite what the other wrote. The lock is an flock on a file in the folder, held
// while the object lives; the system drops it when the process ends, however it ends.
#include <filesystem>
#include <string>

namespace Engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "velorin.lock";
    enum class Result { Taken, InUse, Failed };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Takes the folder's lock. InUse when another process holds it, Failed when the lock file cannot be
    // made; error then says so in a sentence that names the folder (and the holder's process id).
    Result Acquire(const std::filesystem::path& folder, std::string& error);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace Engine

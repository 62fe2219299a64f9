/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open, since
 * closing it gives up the lock. Acquire tries without waiting and, on success, writes its process
 * id into the file; a copy that finds the lock taken reads that id for its message.
 */
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/format.h"

namespace Engine {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    // An object that already holds a lock answers at once, without looking at the folder passed
    // in.
    if (fd_ >= 0) return Result::Taken;
    std::filesystem::path file = folder / kFileName;
    // Opened without O_TRUNC, because the file may hold the id of a running copy, which has to
    // stay readable.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot lock the data folder " + Quoted(folder.string()) + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int taken;
    while ((taken = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (taken != 0) {
        // Saved first, as pread and close may overwrite errno.
        int why = errno;
        char holder[32] = {};
        ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (why != EWOULDBLOCK) {
            error = "cannot lock the data folder " + Quoted(folder.string()) + ": " + std::strerror(why);
            return Result::Failed;
        }
        std::string pid(holder, n > 0 ? static_cast<size_t>(n) : 0);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        error = "the data folder " + Quoted(folder.string()) + " is in use by another copy of the game" +
                (pid.empty() ? std::string() : " (process " + pid + ")");
        return Result::InUse;
    }
    // The holder's process id, for the message of the next copy that tries.
    std::string pid = std::to_string(::getpid()) + "\n";
    // Should this fail, only the message of a second copy lacks the id; the lock itself holds.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return Result::Taken;
}

}  // namespace Engine

/*
 * Reads a file or stream whole into memory under a size limit, and turns each failure into a
 * status with a phrase. ReadFile opens the path, checks the open descriptor and passes regular
 * files to ReadAll; ReadStream goes straight to ReadAll and leaves its descriptor open for the
 * caller.
 */
#include "engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

FileRead Failed(FileRead::Status status, std::string reason) {
    FileRead r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

FileRead TooLarge(size_t maxBytes) {
    return Failed(FileRead::Status::TooLarge, "it is larger than " + std::to_string(maxBytes) + " bytes");
}

// Reads to the end, at most maxBytes; one byte more tells a file that is too large.
FileRead ReadAll(int fd, size_t maxBytes, size_t expected) {
    FileRead r;
    // The expected size only saves reallocations; the loop below reads to the real end, even if
    // the file has changed size since.
    r.text.reserve(std::min(expected, maxBytes) + 1);
    char buffer[65536];
    for (;;) {
        // Leaves space for one byte past the limit. With maxBytes 10 and 10 bytes read, room is 1:
        // a read of 0 then means the file fits, and a read of 1 makes 11 and is refused.
        size_t room = maxBytes - r.text.size() + 1;
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(FileRead::Status::Unreadable, std::string("it cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        r.text.append(buffer, static_cast<size_t>(n));
        if (r.text.size() > maxBytes) return TooLarge(maxBytes);
    }
    r.status = FileRead::Status::Read;
    return r;
}

}  // namespace

FileRead ReadFile(const std::filesystem::path& path, size_t maxBytes) {
    // Non-blocking, so a pipe at the path is refused below instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Also the answer when a folder on the way is absent or a symbolic link points at nothing.
        if (errno == ENOENT) return Failed(FileRead::Status::Missing, "there is no such file");
        if (errno == EISDIR) return Failed(FileRead::Status::Unreadable, "it is a folder");
        return Failed(FileRead::Status::Unreadable, std::string("it cannot be opened: ") + std::strerror(errno));
    }
    struct stat st {};
    FileRead r;
    // Asks the descriptor, not the path, so what is checked is what gets read even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0) r = Failed(FileRead::Status::Unreadable, std::string("it cannot be read: ") + std::strerror(errno));
    else if (S_ISDIR(st.st_mode)) r = Failed(FileRead::Status::Unreadable, "it is a folder");
    else if (!S_ISREG(st.st_mode)) r = Failed(FileRead::Status::Unreadable, "it is not a regular file");
    else if (static_cast<uintmax_t>(st.st_size) > maxBytes) r = TooLarge(maxBytes);
    else r = ReadAll(fd, maxBytes, static_cast<size_t>(st.st_size));
    ::close(fd);
    return r;
}

FileRead ReadStream(int fd, size_t maxBytes) { return ReadAll(fd, maxBytes, 0); }

}  // namespace Engine

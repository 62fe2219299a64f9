#pragma once
// The one way files from outside are read: whole, up to a size limit, never throwing. A folder, a file
// that cannot be opened or read, and one past the limit each come back with a reason a log line or an
// error message can quote.
#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

struct FileRead {
    enum class Status { Read, Missing, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string text;    // the whole file when Read
    std::string reason;  // why not, as "it is a folder"; empty when Read

    bool ok() const { return status == Status::Read; }
};

// Reads a regular file whole. Missing when nothing is at the path; TooLarge past maxBytes (nothing is
// read then); Unreadable for folders, devices, pipes and files that cannot be opened or read.
FileRead ReadFile(const std::filesystem::path& path, size_t maxBytes);
// Reads an open descriptor (standard input, a pipe) to its end; TooLarge past maxBytes.
FileRead ReadStream(int fd, size_t maxBytes);

}  // namespace Engine

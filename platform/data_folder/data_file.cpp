#include "platform/data_folder/data_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace Platform {
namespace {

using Engine::Quoted;

// Every byte to the descriptor, then to the disk; closes it. False with errno on failure.
bool WriteAndSync(int fd, const std::string& text) {
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && saved) errno = saved;
    return ok;
}

// Moves a file to a name where nothing is; false with errno EEXIST when something is there.
bool MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;  // file systems without the flag
    ::unlink(from.c_str());
    return true;
}

}  // namespace

DataFile::DataFile(std::filesystem::path path, std::string owner, size_t maxBytes)
    : path_(std::move(path)), owner_(std::move(owner)), maxBytes_(maxBytes) {}

DataFile::Found DataFile::Read(nlohmann::json& out) {
    RemoveLeftovers();
    Engine::FileRead file = Engine::ReadFile(path_, maxBytes_);
    switch (file.status) {
        case Engine::FileRead::Status::Missing: return Found::Nothing;
        case Engine::FileRead::Status::Unreadable:
            writesRefused_ = true;
            Engine::Log::Error(owner_ + " " + Quoted(path_.string()) + " cannot be read (" + file.reason +
                               "); it is left where it is and not written over while the game runs");
            return Found::Unreadable;
        case Engine::FileRead::Status::TooLarge: Damaged(file.reason); return Found::Damaged;
        case Engine::FileRead::Status::Read: break;
    }
    std::string error;
    out = Engine::ParseJson(file.text, &error);
    if (out.is_discarded()) {
        Damaged(file.text.empty() ? "it is empty" : "it is not JSON: " + error);
        return Found::Damaged;
    }
    return Found::Json;
}

// One game runs per data folder (engine/data_folder_lock.h), so a temporary file found before the first
// write is what a stopped write left.
void DataFile::RemoveLeftovers() {
    std::error_code ec;
    const std::string prefix = path_.filename().string() + ".tmp.";
    for (auto it = std::filesystem::directory_iterator(path_.parent_path(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code entry;
        if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_regular_file(entry))
            std::filesystem::remove(it->path(), entry);
    }
}

void DataFile::Damaged(const std::string& why) {
    std::string head = owner_ + " " + Quoted(path_.string()) + " is damaged (" + why + "); ";
    for (int number = 1; number <= 1000; ++number) {
        std::filesystem::path aside = path_;
        aside += ".damaged" + (number == 1 ? std::string() : "-" + std::to_string(number));
        if (MoveToFreeName(path_, aside)) {
            aside_ = aside;
            Engine::Log::Error(head + "kept as " + Quoted(aside.string()));
            return;
        }
        if (errno != EEXIST) break;
    }
    writesRefused_ = true;
    Engine::Log::Error(head + "it could not be moved aside (" + std::strerror(errno) +
                       "), so it is not written over while the game runs");
}

bool DataFile::Write(const nlohmann::json& value) {
    if (writesRefused_) {
        Engine::Log::Error(owner_ + " Not writing " + Quoted(path_.string()) +
                           ": the file there could not be read or moved aside, and this would replace it");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    std::string temp = path_.string() + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0 || !WriteAndSync(fd, value.dump(1) + "\n")) {
        Engine::Log::Error(owner_ + " Cannot write " + Quoted(fd < 0 ? path_.string() + ".tmp" : temp) + ": " +
                           std::strerror(errno));
        if (fd >= 0) std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        Engine::Log::Error(owner_ + " Cannot replace " + Quoted(path_.string()) + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace Platform

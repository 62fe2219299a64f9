#include "game/progress/cache_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "framework/json_serializing.h"
#include "game/progress/crypto.h"

namespace Velorin {
namespace {

using Engine::Quoted;

// Writes all of text to path and flushes it to the disk; false with errno set on any failure.
bool WriteDurably(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const char* at = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int saved = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = saved;
            return false;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

}  // namespace

CacheFile::CacheFile(std::string filename)
    : Filename(std::move(filename)),
      DirectoryPath(Engine::PersistentDataPath().string()),
      Filepath((std::filesystem::path(DirectoryPath) / Filename).string()) {}

bool CacheFile::IsJson(std::string_view content) { return Framework::JsonSerializing::IsJson(content); }

std::optional<std::string> CacheFile::ReadableJson(std::string_view fileText) {
    if (IsJson(fileText)) return std::string(fileText);
    if (auto text = Crypto::AESDecryption_Unicode(fileText); text && IsJson(*text)) return text;
    if (auto text = Crypto::AESDecryption(fileText); text && IsJson(*text)) return text;
    return std::nullopt;
}

CacheFile::ReadResult CacheFile::ReadText(std::string& text) const {
    std::error_code ec;
    auto status = std::filesystem::status(Filepath, ec);
    if (!std::filesystem::exists(status)) return ReadResult::Missing;
    if (!std::filesystem::is_regular_file(status)) return ReadResult::Unreadable;
    std::ifstream in(Filepath, std::ios::binary);
    if (!in) return ReadResult::Unreadable;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return ReadResult::Unreadable;
    return text.empty() ? ReadResult::Empty : ReadResult::Read;
}

bool CacheFile::WriteText(std::string_view json) const {
    auto sealed = Crypto::AESEncryption_Unicode(json);
    if (!sealed) {
        Engine::Log::Error("[Cache] Cannot encipher " + Quoted(Filepath) + ": the crypto settings are missing");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(DirectoryPath, ec);
    std::string temp = Filepath + ".tmp";
    if (!WriteDurably(temp, *sealed)) {
        Engine::Log::Error("[Cache] Cannot write " + Quoted(temp) + ": " + std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, Filepath, ec);
    if (ec) {
        Engine::Log::Error("[Cache] Cannot replace " + Quoted(Filepath) + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void CacheFile::MoveAside(std::string_view reason) const {
    std::error_code ec;
    std::filesystem::rename(Filepath, AsidePath(), ec);
    std::string where = ec ? "it could not be moved aside: " + ec.message() : "moved aside to " + Quoted(AsidePath());
    Engine::Log::Error("[Cache] " + Quoted(Filepath) + " cannot be read (" + std::string(reason) + "); " + where);
}

void CacheFile::Delete() const {
    std::error_code ec;
    std::filesystem::remove(Filepath, ec);
    if (ec) Engine::Log::Error("[Cache] Cannot delete " + Quoted(Filepath) + ": " + ec.message());
}

}  // namespace Velorin

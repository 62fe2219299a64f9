/*
 * Replaces files through a synced temporary and a rename, moves files aside to numbered names, and
 * clears out old temporaries. ReplaceFile renames only after WriteAndSync succeeds, so the
 * target's name does not come to stand for half-written text. MoveAside depends on the errno that
 * MoveToFreeName leaves to tell a taken name from a real failure, and RemoveStaleTemporaries looks
 * for the name pattern ReplaceFile creates.
 */
#include "engine/file_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

std::string Quote(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Every byte to the descriptor, then to the disk; closes it. False with errno on failure.
bool WriteAndSync(int fd, std::string_view text, unsigned mode) {
    // mkostemp makes the file with mode 0600, so other permissions must be set here; fchmod is not
    // narrowed by the umask.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write may accept only part of the text; the next round goes on from done.
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else {
            // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = ENOSPC;
            ok = false;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    int saved = errno;
    // close stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok && saved) errno = saved;
    return ok;
}

// Moves a file to a name where nothing is; false with errno EEXIST when something is there.
bool MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean the flag is not supported here; any other error, EEXIST included, is
    // final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // link also refuses a name that exists, so nothing is overwritten on this way either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;  // file systems without the flag
    ::unlink(from.c_str());
    return true;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string& why, unsigned mode) {
    std::error_code ec;
    // A failure here is not reported at once: without the folder, mkostemp fails and gives the
    // reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string temp = path.string() + ".tmp.XXXXXX";
    // Fills in the X's inside temp, which from then on holds the real name for the rename or the
    // removal.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0 || !WriteAndSync(fd, text, mode)) {
        why = "Cannot write " + Quote(fd < 0 ? path.string() + ".tmp" : temp) + ": " + std::strerror(errno);
        if (fd >= 0) std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        why = "Cannot replace " + Quote(path) + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix, std::string& why) {
    for (int number = 1; number <= 1000; ++number) {
        std::filesystem::path aside = path;
        // With suffix ".bad", "a.json" becomes "a.json.bad", then "a.json.bad-2" if that is taken.
        aside += suffix + (number == 1 ? std::string() : "-" + std::to_string(number));
        if (MoveToFreeName(path, aside)) return aside;
        if (errno != EEXIST) break;
    }
    why = std::strerror(errno);
    return {};
}

void RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minAge) {
    std::error_code ec;
    const std::string fixed = path.filename().string() + ".tmp", prefix = fixed + ".";
    // A bare file name has an empty parent path, which cannot be listed.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    auto now = std::filesystem::file_time_type::clock::now();
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        // Separate from ec, so a file that vanishes during the scan is skipped and does not end
        // the loop.
        std::error_code entry;
        const std::string name = it->path().filename().string();
        if ((name != fixed && name.rfind(prefix, 0) != 0) || !it->is_regular_file(entry)) continue;
        auto written = it->last_write_time(entry);
        // A young temporary may belong to a write still under way, so it is left alone.
        if (!entry && now - written >= minAge) std::filesystem::remove(it->path(), entry);
    }
}

}  // namespace Engine

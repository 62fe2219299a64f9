/*
 * Creates secrets as owner-only files and reads them back. LoadOrCreateSecret writes random hex
 * through WritePrivateFile when the path is missing; otherwise it narrows the mode, reads through
 * ReadSmallFile and checks the length. A failure returns false with a reason in error.
 */
#include "server/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "server/crypto_util.h"

namespace Server {

bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error) {
    // O_EXCL makes an existing file an error, so a secret already there is not overwritten, and
    // the mode applies from creation rather than after the text is in.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    close(fd);
    // A partly written file is removed; left behind, it would be taken for the secret at the next
    // start.
    if (!ok) unlink(path.c_str());
    return ok;
}

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxBytes) {
        error = S_ISREG(st.st_mode) ? "larger than " + std::to_string(maxBytes) + " bytes" : "not a regular file";
        close(fd);
        return false;
    }
    text.assign(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(done);
    return true;
}

bool LoadOrCreateSecret(const std::string& path, size_t bytes, std::string& secret, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        std::string raw;
        if (!RandomBytes(bytes, raw)) {
            error = "no random bytes";
            return false;
        }
        // Two hex characters per byte, so bytes must be at least 16 to pass the length check when
        // the file is read back.
        secret = Hex(raw);
        return WritePrivateFile(path, secret + "\n", error);
    }
    // 077 covers the group and other bits: 0640 leaves 040, so that file is narrowed.
    if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
        Engine::Log::Warning("[Server] " + path + " was readable by others; it is now readable by its owner only");
        chmod(path.c_str(), 0600);
    }
    if (!ReadSmallFile(path, 4096, secret, error)) return false;
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' '))
        secret.pop_back();
    if (secret.size() < 32) {
        error = "the secret is shorter than 32 characters";
        return false;
    }
    return true;
}

}  // namespace Server

#pragma once
// The file side of a cache: one enciphered text file in the persistent data folder. Reading accepts plain
// JSON, the UTF-8 form and the ASCII form of older builds; writing always uses the UTF-8 form, through a
// temporary file of its own renamed over the old one, so a save cut short never loses the last good file
// and two saves at once never mix.
//
// A file that was read and is not what it should be is damaged: it is moved aside under a name of its
// own (never over an earlier damaged copy) and the cache starts empty. A file that cannot be read at all
// (a folder in its place, no permission, an I/O error) is left where it is, and the cache refuses to save
// over it or delete it until a later Load reads it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/progress/crypto.h"

namespace Velorin {

class CacheFile {
public:
    // Far more than any real profile; a larger file is taken as damaged without being read.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // DirectoryPath is the persistent data folder at the time of construction; crypto is the cipher of
    // the game that owns the cache.
    CacheFile(std::string filename, Crypto crypto);

    const std::string Filename;
    const std::string DirectoryPath;
    const std::string Filepath;
    const Crypto crypto;

    // True when the text parses as JSON (any JSON value); never throws.
    static bool IsJson(std::string_view content);
    // The JSON text behind a file's text: the text itself when it is JSON, else its UTF-8 decipher when that
    // is JSON, else its ASCII decipher when that is JSON. When none is, nullopt with the reason in why:
    // the parser's complaint and its place for text that is or deciphers to broken JSON.
    static std::optional<std::string> ReadableJson(std::string_view fileText, const Crypto& crypto, std::string& why);

    // Whether saves (and Clear) leave the file alone because it could not be read.
    bool SavesRefused() const { return savesRefused_; }
    // The names damaged copies are moved aside to: number 1 is Filepath + ".damaged", then ".damaged-2"...
    std::string AsidePath(int number) const;

protected:
    enum class Found { Nothing, Empty, Json, Failed };
    // Reads the file and finds its JSON. Failed means damaged (moved aside) or unreadable (left, saves
    // refused); both are logged here.
    Found ReadJson(std::string& json);
    // Enciphers and writes the text; false (with an error line) when the file could not be replaced or
    // saves are refused.
    bool WriteText(std::string_view json) const;
    // Moves a damaged file aside and logs the reason; if it cannot be moved, saves are refused instead.
    void Damaged(std::string_view reason);
    // Deletes the file if there is one and saves are not refused.
    void Delete() const;

private:
    // Logs why the file cannot be read and refuses saves over it.
    void Unreadable(std::string_view reason);
    void SweepTemporaries() const;

    bool savesRefused_ = false;
};

}  // namespace Velorin

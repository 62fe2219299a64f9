#pragma once
// The file side of a cache: one enciphered text file in the persistent data folder. Reading accepts plain
// JSON, the UTF-8 form and the ASCII form of older builds; writing always uses the UTF-8 form, through a
// temporary file renamed over the old one, so a save cut short never loses the last good file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velorin {

class CacheFile {
public:
    // DirectoryPath is the persistent data folder at the time of construction.
    explicit CacheFile(std::string filename);

    const std::string Filename;
    const std::string DirectoryPath;
    const std::string Filepath;

    // True when the text parses as JSON (any JSON value); never throws.
    static bool IsJson(std::string_view content);
    // The JSON text behind a file's text: the text itself when it is JSON, else its UTF-8 decipher when that
    // is JSON, else its ASCII decipher when that is JSON; nullopt when none is.
    static std::optional<std::string> ReadableJson(std::string_view fileText);

    enum class ReadResult { Missing, Empty, Read, Unreadable };
    // Reads the file's whole text.
    ReadResult ReadText(std::string& text) const;
    // Enciphers and writes the text; false (with an error line) when the file could not be replaced.
    bool WriteText(std::string_view json) const;
    // Moves a file that cannot be read aside, next to it, for support; logs an error line with the reason.
    void MoveAside(std::string_view reason) const;
    // Deletes the file if there is one.
    void Delete() const;
    // Where MoveAside puts the file.
    std::string AsidePath() const { return Filepath + ".damaged"; }
};

}  // namespace Velorin

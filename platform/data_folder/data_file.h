#pragma once
// A JSON file that a service keeps in the player's data folder. Read with a size and nesting limit;
// written whole through a temporary file and a rename, so a stop in the middle leaves the old file; a
// damaged one is moved aside ("NAME.damaged", then ".damaged-2" ...), never written over; one that
// cannot be read at all is left where it is and not written over while the game runs.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

class DataFile {
public:
    enum class Found { Nothing, Json, Damaged, Unreadable };

    // owner begins the log lines ("[Store]").
    DataFile(std::filesystem::path path, std::string owner, size_t maxBytes);
    const std::filesystem::path& path() const { return path_; }

    // The file's JSON into out. Damaged: it was moved aside (asidePath()) or, when that failed, it is
    // left and writes are refused. Every outcome but Nothing and Json logs an error line.
    Found Read(nlohmann::json& out);
    // Moves a file that was read but holds the wrong thing aside, as Read does with a damaged one.
    void KeepAside(const std::string& why) { Damaged(why); }
    // Replaces the file with the value; false (with an error line) when that failed or is refused.
    bool Write(const nlohmann::json& value);
    // Where the damaged file went; empty when none was moved.
    const std::filesystem::path& asidePath() const { return aside_; }
    bool writesRefused() const { return writesRefused_; }

private:
    void RemoveLeftovers();
    void Damaged(const std::string& why);

    std::filesystem::path path_;
    std::string owner_;
    size_t maxBytes_;
    std::filesystem::path aside_;
    bool writesRefused_ = false;
};

}  // namespace Platform

#pragma once
// Stored key-value settings (numbers and texts), kept in one file in the data folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Engine {

class Settings {
public:
    // The settings file of the player's data folder (the one in force when called).
    static Settings& Shared();
    explicit Settings(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    bool HasKey(const std::string& key) const;
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    double GetFloat(const std::string& key, double fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, double value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file (through a temporary file, so a failed write keeps the old one). False on failure.
    bool Save();
    // Re-reads the file; a damaged file logs a line and reads as empty.
    void Load();

private:
    using Value = std::variant<int64_t, double, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

}  // namespace Engine

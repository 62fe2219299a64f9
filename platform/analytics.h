#pragma once
// The analytics service: events by name with their parameters, and the user they are counted for.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class World;
}

namespace Platform {

class DeviceClock;

class Analytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    virtual ~Analytics() = default;
    // The one the application registered on the world, or null.
    static Analytics* Of(const Engine::World& world);

    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

// The embedded analytics: every event is one JSON line in a file of the player's data folder
// ({"time": ms, "user": id, "event": name, "parameters": {...}}) and a debug line of the log. When the file
// would grow past its limit it becomes FILE.1 (the one before is dropped), so the two never hold more
// than twice the limit.
class FileAnalytics : public Analytics {
public:
    static constexpr size_t kDefaultMaxBytes = 512 << 10;

    FileAnalytics(std::filesystem::path file, const DeviceClock& clock, size_t maxBytes = kDefaultMaxBytes);
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    void SetUserId(const std::string& id) override { userId_ = id; }

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    const DeviceClock& clock_;
    size_t maxBytes_;
    std::string userId_;
    bool failed_ = false;  // the failure to write is logged once
};

// An event of an action in that game: to the world's analytics service, else to the log.
void LogEvent(const Engine::World& world, const std::string& name, const Analytics::Parameters& parameters);

// The log line of an event: "[Analytics] name key=value ...".
std::string AnalyticsLine(const std::string& name, const Analytics::Parameters& parameters);

}  // namespace Platform

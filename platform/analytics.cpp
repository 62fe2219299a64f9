/*
 * Writes events as JSON lines appended to a file, or to the log when the world has no analytics
 * service. The free LogEvent picks between the two; FileAnalytics opens and closes the file for
 * each event, moving a full one aside first.
 */
#include "platform/analytics.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/device_clock.h"

namespace Platform {

Analytics* Analytics::Of(const Engine::World& world) { return world.Service<Analytics>(); }

std::string AnalyticsLine(const std::string& name, const Analytics::Parameters& parameters) {
    std::string line = "[Analytics] " + name;
    for (auto& [key, value] : parameters) line += " " + key + "=" + value;
    return line;
}

FileAnalytics::FileAnalytics(std::filesystem::path file, const DeviceClock& clock, size_t maxBytes)
    : file_(std::move(file)), clock_(clock), maxBytes_(maxBytes) {}

void FileAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
    Engine::Log::Debug(AnalyticsLine(name, parameters));
    nlohmann::json event = {{"time", clock_.UtcNowMillis()}, {"event", name}, {"parameters", nlohmann::json::object()}};
    if (!userId_.empty()) event["user"] = userId_;
    for (auto& [key, value] : parameters) event["parameters"][key] = value;
    // Invalid UTF-8 in a name or value is replaced, where the default handler would throw.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code error;
    uintmax_t size = std::filesystem::file_size(file_, error);
    // A file not there yet gives an error and skips this. At 524200 bytes, a 100-byte line would
    // make 524300, past the default 524288, so the file is renamed first.
    if (!error && size + line.size() > maxBytes_) {
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, error);
    }
    std::FILE* out = std::fopen(file_.c_str(), "ab");
    bool written = out && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // fclose flushes the buffer, so a full disk may show only here.
    if (out) written = std::fclose(out) == 0 && written;
    if (!written && !failed_)
        Engine::Log::Error("[Analytics] Events cannot be written to \"" + file_.string() + "\"");
    // A success clears the flag, so a later failure is logged again.
    failed_ = !written;
}

void LogEvent(const Engine::World& world, const std::string& name, const Analytics::Parameters& parameters) {
    if (Analytics* analytics = Analytics::Of(world)) analytics->LogEvent(name, parameters);
    else Engine::Log::Info(AnalyticsLine(name, parameters));
}

}  // namespace Platform

/*
 * Passes each line at or above the minimum level to the registered sinks, and lets a capture
 * object keep the lines it sees. Registry holds the lock, the sinks by token and the level, and
 * the Log functions share it. Sinks run with that lock held, so a sink must not call Log itself:
 * the mutex is not recursive. LogCapture registers one such sink and guards its own list with a
 * second lock.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
    LogLevel minimum = LogLevel::Debug;
};

// Built on first use, so logging also works from static initialisers in other files.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (level < r.minimum) return;
    LogLine line{level, std::string(text)};
    for (auto& [token, sink] : r.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    int token = r.next++;
    r.sinks[token] = std::move(sink);
    return token;
}

void Log::RemoveSink(int token) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(token);
}

void Log::SetMinimumLevel(LogLevel level) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.minimum = level;
}

int Log::AddConsoleSink() {
    return AddSink([](const LogLine& line) {
        FILE* out = line.level >= LogLevel::Warning ? stderr : stdout;
        std::fwrite(line.text.data(), 1, line.text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* s = state_;
    // The sink holds the State pointer, so State must outlive the registration.
    token_ = Log::AddSink([s](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // RemoveSink waits for a Write in progress, so no sink call can still touch state_ when it is
    // deleted.
    Log::RemoveSink(token_);
    delete state_;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : Lines()) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::TextsStartingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    // Lines() returns a copy, so the loop runs without the lock; a text shorter than the prefix
    // compares unequal.
    for (auto& l : Lines())
        if (l.text.compare(0, prefix.size(), prefix) == 0) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (auto& l : Lines())
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : Lines())
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace Engine

#pragma once
// The log: one line per call, with a level. Lines go to every sink; the console sink is installed by the
// application, tests install a capture sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Returns a token for RemoveSink. Sinks may be called from any thread, one line at a time.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    // Lines below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);

    // Info and debug lines to stdout, warnings and errors to stderr, as written.
    static int AddConsoleSink();
};

// Collects log lines while alive (for tests and tools).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    // Texts of lines that start with the prefix, in order.
    std::vector<std::string> TextsStartingWith(std::string_view prefix) const;
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    struct State;
    State* state_;
    int token_;
};

}  // namespace Engine

#pragma once
// The channel for programmer errors (a broken precondition: the caller has a bug). Runtime failures (bad
// files, lost connections, missing names) do not come here: they log a line and go on.
//   VELORIN_ASSERT(condition, message)  checks a precondition the code cannot recover from.
//   VELORIN_MISUSE(message)             a call that breaks a precondition is refused: the message is
//                                       logged as an error line always, and fails an assertion when they
//                                       are on; the caller then goes on as if the call had not been made.
// Assertions are on when VELORIN_ASSERTIONS is defined (debug builds and every build with the tests, see
// the top CMakeLists.txt). A failed assertion calls the handler, which by default logs the message and
// aborts; a test installs an AssertCapture to see a failure without dying.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AssertFailure {
    std::string message;
    const char* file;
    int line;
};

class Assert {
public:
    using Handler = std::function<void(const AssertFailure&)>;
    static constexpr bool kEnabled =
#ifdef VELORIN_ASSERTIONS
        true;
#else
        false;
#endif
    // Installs a handler and returns the previous one; an empty handler restores the default.
    static Handler SetHandler(Handler handler);
    static void Fail(std::string message, const char* file, int line);
    static void Misuse(std::string message, const char* file, int line);
};

// Records failed assertions while alive, instead of aborting (tests).
class AssertCapture {
public:
    AssertCapture();
    ~AssertCapture();
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    // Whether a recorded message contains the fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    Assert::Handler previous_;
};

}  // namespace Engine

#ifdef VELORIN_ASSERTIONS
#define VELORIN_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::Engine::Assert::Fail((message), __FILE__, __LINE__))
#else
#define VELORIN_ASSERT(condition, message) static_cast<void>(0)
#endif
#define VELORIN_MISUSE(message) ::Engine::Assert::Misuse((message), __FILE__, __LINE__)

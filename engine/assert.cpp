/*
 * Routes broken preconditions to one process-wide handler. Fail packs the message and place into
 * an AssertFailure and calls the installed handler, or Abort when it is empty. AssertCapture swaps
 * its own handler in and puts the previous one back at the end of its life.
 */
#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/log.h"

namespace Engine {
namespace {

std::string Where(const char* file, int line) { return std::string(file) + ":" + std::to_string(line); }

void Abort(const AssertFailure& f) {
    std::string text = "[Assert] " + f.message + " (" + Where(f.file, f.line) + ")";
    Log::Error(text);
    // The console sink may not be installed (tests, tools): the reason must reach the terminal.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

Assert::Handler& CurrentHandler() {
    static Assert::Handler handler;
    return handler;
}

}  // namespace

Assert::Handler Assert::SetHandler(Handler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

void Assert::Fail(std::string message, const char* file, int line) {
    AssertFailure failure{std::move(message), file, line};
    if (const Handler& h = CurrentHandler()) h(failure);
    else Abort(failure);
}

// Logging comes first because Fail takes the message by move. Fail returns when the handler does.
void Assert::Misuse(std::string message, const char* file, int line) {
    Log::Error(message);
    if constexpr (kEnabled) Fail(std::move(message), file, line);
}

AssertCapture::AssertCapture()
    : previous_(Assert::SetHandler([this](const AssertFailure& f) { messages_.push_back(f.message); })) {}

// Nested captures must end in reverse order, or a handler pointing at a dead capture comes back.
AssertCapture::~AssertCapture() { Assert::SetHandler(std::move(previous_)); }

bool AssertCapture::Contains(std::string_view fragment) const {
    for (const std::string& m : messages_)
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace Engine

#pragma once
// Callable cloud functions: a function name and its data as JSON text in, the result's data as JSON text
// out (empty when the function returns none), or a failure. Answers reach the caller on the main thread.
#include <functional>
#include <string>

#include "engine/main_thread_queue.h"
#include "platform/cloud/answer.h"

namespace Platform {

class Functions {
public:
    virtual ~Functions() = default;
    virtual void Call(const std::string& name, const std::string& dataJson,
                      std::function<void(const Answer<std::string>&)> done) = 0;
};

// The functions of a game without a backend: every call faults with the reason "no backend".
class EmbeddedFunctions : public Functions {
public:
    explicit EmbeddedFunctions(Engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}
    void Call(const std::string& name, const std::string& dataJson,
              std::function<void(const Answer<std::string>&)> done) override;

private:
    Engine::MainThreadQueue& mainThread_;
};

}  // namespace Platform

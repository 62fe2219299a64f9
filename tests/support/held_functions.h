#pragma once
// Cloud functions whose calls wait until the test answers them; answers reach the caller through the
// main-thread queue, as a real service's do.
#include <functional>
#include <string>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/cloud/functions.h"

namespace Testing {

class HeldFunctions : public Platform::Functions {
public:
    struct Held {
        std::string name, data;
        std::function<void(const Platform::Answer<std::string>&)> done;
    };
    explicit HeldFunctions(Engine::MainThreadQueue& queue) : queue_(queue) {}
    void Call(const std::string& name, const std::string& data,
              std::function<void(const Platform::Answer<std::string>&)> done) override {
        held.push_back({name, data, std::move(done)});
    }
    // Posts the answer of call index (it arrives with the next frame).
    void Answer(size_t index, const Platform::Answer<std::string>& answer) {
        queue_.Post([done = held.at(index).done, answer] { done(answer); });
    }
    void AnswerOk(size_t index, const std::string& json) {
        Answer(index, Platform::Answer<std::string>::Ok(json));
    }
    const Held& Last() const { return held.back(); }

    std::vector<Held> held;

private:
    Engine::MainThreadQueue& queue_;
};

}  // namespace Testing

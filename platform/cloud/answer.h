#pragma once
// The outcome of an asynchronous service call, delivered on the main thread. A call counts as successful
// only when it was neither cancelled nor faulted.
#include <string>
#include <utility>

namespace Platform {

enum class TaskStatus { Succeeded, Canceled, Faulted };

struct Unit {};

template <class T>
struct Answer {
    TaskStatus status = TaskStatus::Succeeded;
    T value{};
    std::string error;  // why it faulted (empty otherwise)

    bool Succeeded() const { return status == TaskStatus::Succeeded; }
    bool IsCanceled() const { return status == TaskStatus::Canceled; }
    bool IsFaulted() const { return status == TaskStatus::Faulted; }

    static Answer Ok(T v) { return Answer{TaskStatus::Succeeded, std::move(v), {}}; }
    static Answer Fault(std::string why) { return Answer{TaskStatus::Faulted, T{}, std::move(why)}; }
    static Answer Cancel() { return Answer{TaskStatus::Canceled, T{}, {}}; }
};

}  // namespace Platform

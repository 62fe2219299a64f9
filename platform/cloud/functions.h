#pragma once
// Callable cloud functions: a function name and its data as JSON text in, the result's data as JSON text
// out ("null" or empty when the function returns none), or a failure. Answers reach the caller on the
// main thread.
#include <functional>
#include <string>

#include "platform/cloud/answer.h"

namespace Platform {

class Functions {
public:
    virtual ~Functions() = default;
    virtual void Call(const std::string& name, const std::string& dataJson,
                      std::function<void(const Answer<std::string>&)> done) = 0;
};

}  // namespace Platform

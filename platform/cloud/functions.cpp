/*
 * Answers each function call with the failure "no backend", posted to the main-thread queue; name
 * and data are ignored.
 */
#include "platform/cloud/functions.h"

namespace Platform {

void EmbeddedFunctions::Call(const std::string& name, const std::string& dataJson,
                             std::function<void(const Answer<std::string>&)> done) {
    mainThread_.Post([done = std::move(done)] {
        if (done) done(Answer<std::string>::Fault("no backend"));
    });
}

}  // namespace Platform

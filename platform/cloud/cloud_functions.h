#pragma once
// The callable functions of a backend reached through a link; calls run on the cloud's worker, answers
// reach the caller on the main thread.
#include "platform/cloud/cloud_context.h"
#include "platform/cloud/functions.h"

namespace Platform {

class CloudFunctions : public Functions {
public:
    explicit CloudFunctions(CloudContext& cloud) : cloud_(cloud) {}
    void Call(const std::string& name, const std::string& dataJson,
              std::function<void(const Answer<std::string>&)> done) override;

private:
    CloudContext& cloud_;
};

}  // namespace Platform

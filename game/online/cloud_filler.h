#pragma once
// Calls one callable function (functionName, template data) for the ICloudFillable on its object or above
// it, with the arguments of the call kept for a repeat.
#include <map>
#include <string>

#include "game/online/filler.h"
#include "platform/cloud/answer.h"

namespace Velorin {

class CloudFiller : public Filler {
public:
    // Argument name -> its JSON value ("\"global\"", "3").
    using CallData = std::map<std::string, std::string>;

    std::string functionName;
    CallData data;  // the arguments of the last call

    void Init(std::function<bool()> readyFunc, float minDelay);
    // Remembers the arguments and calls the function.
    void GetValueAsync(CallData arguments);
    // Calls it again with the remembered arguments.
    void GetValueAsync() { StartRequest(); }

    // A text as a JSON value.
    static std::string Text(const std::string& text);
    // The arguments as one JSON object.
    static std::string ToJson(const CallData& arguments);

protected:
    std::string Tag() const override;
    void Send(uint64_t id) override;
    void Deliver() override;

private:
    void Answered(uint64_t id, const Platform::Answer<std::string>& answer);

    std::string result_;
};

}  // namespace Velorin

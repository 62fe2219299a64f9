/*
 * Calls a cloud function with stored arguments and passes its JSON text on to the owner.
 * GetValueAsync stores the arguments and starts the base class's request, which calls Send after
 * any delay. The answer returns through Answered, and Deliver hands it over when the owner is
 * ready.
 */
#include "game/online/cloud_filler.h"

#include <nlohmann/json.hpp>

#include "engine/assert.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/json_parse.h"
#include "engine/world.h"
#include "game/online/fillable.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/functions.h"

namespace Velorin {

void CloudFiller::Init(std::function<bool()> ready, float delay) {
    readyFunc = std::move(ready);
    minDelay = delay;
}

void CloudFiller::GetValueAsync(CallData arguments) {
    // Stored before the start because Send reads them later, possibly after a delay, and a repeat
    // needs them again.
    data = std::move(arguments);
    StartRequest();
}

std::string CloudFiller::Text(const std::string& text) {
    // Quotes and control characters are escaped, and invalid UTF-8 is replaced where the default
    // handler would throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CloudFiller::ToJson(const CallData& arguments) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : arguments) {
        nlohmann::json parsed = Engine::ParseJson(value);
        // A value that does not parse is reported and left out while the others are still sent.
        // For example, cloudFairIndex with the text 3 becomes {"cloudFairIndex":3}; no arguments
        // give {}.
        if (parsed.is_discarded()) {
            VELORIN_MISUSE("[CloudFiller] The argument " + Engine::Quoted(name) +
                           " is not a JSON value: " + value);
            continue;
        }
        object[name] = std::move(parsed);
    }
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CloudFiller::Tag() const {
    return "[CloudFiller " + Engine::Quoted(functionName) + "]";
}

void CloudFiller::Send(uint64_t id) {
    const Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    Platform::Functions* functions = cloud ? cloud->functions : nullptr;
    auto done = [self = Engine::Handle<CloudFiller>(this), id](const Platform::Answer<std::string>& answer) {
        if (CloudFiller* filler = self.Get()) filler->Answered(id, answer);
    };
    if (!functions || functionName.empty()) {
        std::string why = functions ? "no function is named" : "there are no cloud functions";
        // Posting the fault sends it through Answered, so it ends the request as a failed call
        // would.
        world().mainThread().Post([done, why] { done(Platform::Answer<std::string>::Fault(why)); });
        return;
    }
    functions->Call(functionName, ToJson(data), done);
}

void CloudFiller::Answered(uint64_t id, const Platform::Answer<std::string>& answer) {
    // An answer to a replaced, aborted or timed-out request stops here, before it can overwrite
    // result_ or show an error.
    if (!Wanted(id, answer.IsCanceled())) return;
    if (answer.IsFaulted()) return Failed(answer.error);
    result_ = answer.value;
    Succeeded();
}

void CloudFiller::Deliver() {
    // The text is taken out of the member first, so Fill reads a local copy and nothing old stays
    // behind.
    std::string result = std::move(result_);
    result_.clear();
    if (ICloudFillable* owner = gameObject().GetComponentInParent<ICloudFillable>()) owner->Fill(result);
}

}  // namespace Velorin

/*
 * Sends maintenance calls to the cloud functions and logs what comes back. Run picks an operation
 * by name, the operation builds its JSON, and they all go through Call, whose answer handler logs
 * the outcome, passes on the result and raises Answered. A true from Run therefore means only that
 * a call was made; whether it succeeded is known when Answered fires.
 */
#include "game/online/service.h"

#include <nlohmann/json.hpp>

#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/functions.h"

namespace Velorin {
namespace {

using nlohmann::json;

// A plain dump throws on text that is not valid UTF-8; with this handler the bad bytes are
// replaced and the call still goes out.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

int32_t Service::CloudFairIndex() const {
    Balance* b = balance.Get();
    return b && b->GetData() ? b->GetData()->cloudFairIndex : 0;
}

bool Service::LogResponse(bool cancelled, bool faulted, const std::string& functionName) {
    const std::string name = "[Cloud] '" + functionName + "'";
    // Cancelled is tested first, so an answer marked both ways gets the cancelled line.
    if (cancelled) Engine::Log::Info(name + " cancelled");
    else if (faulted) Engine::Log::Error(name + " faulted");
    else Engine::Log::Info(name + " completed");
    return !cancelled && !faulted;
}

void Service::Call(const std::string& function, const std::string& dataJson,
                   std::function<void(const std::string& result)> onData) {
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    auto answered = [this, function, onData = std::move(onData), alive = std::weak_ptr<bool>(alive_)](
                        const Platform::Answer<std::string>& response) {
        // The answer can come after this component is destroyed. alive_ goes with it, so this
        // check must stand before any use of a member.
        if (!alive.lock()) return;
        bool ok = LogResponse(response.IsCanceled(), response.IsFaulted(), function);
        if (response.IsFaulted()) Engine::Log::Error("[Cloud] '" + function + "': " + response.error);
        // An empty or null result still counts as a success but has nothing for onData. Answered
        // comes last, so its listeners run after onData has returned.
        if (ok && onData && !response.value.empty() && response.value != "null") onData(response.value);
        Answered.Invoke(function, ok);
    };
    // A missing backend is reported through the same handler, so Answered fires in this case too,
    // before Call returns.
    if (!cloud || !cloud->functions) return answered(Platform::Answer<std::string>::Fault("no cloud functions"));
    cloud->functions->Call(function, dataJson, std::move(answered));
}

void Service::MakeCupsRating() { Call("service_MakeCupsRating", Dump({{"cloudFairIndex", CloudFairIndex()}})); }
void Service::CorrectPlayersCups() { Call("service_CorrectPlayersCups", ""); }
void Service::DeleteCorruptedRecords() { Call("service_DeleteCorruptedRecords", Dump({{"cloudFairIndex", CloudFairIndex()}})); }
// The board name matches the one RatingPopup::BoardOf gives for the daily tab.
void Service::Normalize() { Call("service_Normalize", Dump({{"cloudFairIndex", CloudFairIndex()}, {"country", "daily"}})); }

void Service::GetPlayersNum() {
    Call("service_GetPlayersNum", "", [](const std::string& result) { Engine::Log::Info("Players num: " + result); });
}

void Service::GetPlayersWithUndefined(const std::string& field) {
    Call("service_GetPlayersWithUndefined", Dump({{"field", field}}), [](const std::string& result) {
        json ids = Engine::ParseJson(result);
        std::string lines = "Pids:\n";
        // A result that is not an array logs the heading alone, and ids that are not strings are
        // passed over.
        if (ids.is_array())
            for (const json& id : ids)
                if (id.is_string()) lines += id.get<std::string>() + "\n";
        Engine::Log::Info(lines);
    });
}

void Service::SendMessage(const std::string& pid) { Call("service_SendMessage", Dump({{"pid", pid}, {"country", "BY"}})); }

void Service::DeleteSpecificPlayer(const std::string& pid) {
    Call("deletePlayer", Dump({{"cloudFairIndex", CloudFairIndex()}, {"pid", pid}}));
}

bool Service::Run(const std::string& function, const std::string& argument) {
    if (function == "service_MakeCupsRating") MakeCupsRating();
    else if (function == "service_CorrectPlayersCups") CorrectPlayersCups();
    else if (function == "service_DeleteCorruptedRecords") DeleteCorruptedRecords();
    else if (function == "service_Normalize") Normalize();
    else if (function == "service_GetPlayersNum") GetPlayersNum();
    else if (function == "service_GetPlayersWithUndefined" && !argument.empty()) GetPlayersWithUndefined(argument);
    else if (function == "service_SendMessage" && !argument.empty()) SendMessage(argument);
    else if (function == "deletePlayer" && !argument.empty()) DeleteSpecificPlayer(argument);
    else return false;
    return true;
}

}  // namespace Velorin

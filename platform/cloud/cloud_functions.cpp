/*
 * Runs a named backend function away from the main thread and brings its result back there. Call
 * checks the name and the JSON first; a refusal goes through the same main-thread queue as a real
 * answer, so callers see one kind of delivery. Otherwise a worker job makes the call with a token
 * from the cloud context and turns the reply into JSON or a failure text.
 */
#include "platform/cloud/cloud_functions.h"

#include "engine/json_parse.h"

namespace Platform {

void CloudFunctions::Call(const std::string& name, const std::string& dataJson,
                          std::function<void(const Answer<std::string>&)> done) {
    // Holds the queue by reference and is copied into the worker job, so the cloud context must
    // outlive that job. An empty done drops the answer.
    auto reply = [&queue = cloud_.mainThread](std::function<void(const Answer<std::string>&)> done, Answer<std::string> a) {
        if (done) queue.Post([done = std::move(done), a = std::move(a)] { done(a); });
    };
    std::string data = dataJson.empty() ? "{}" : dataJson;
    if (name.empty()) return reply(std::move(done), Answer<std::string>::Fault("A function needs a name"));
    if (!Engine::IsValidJson(data)) return reply(std::move(done), Answer<std::string>::Fault("Invalid JSON for " + name));
    cloud_.worker.Post([&cloud = cloud_, name, data = std::move(data), done = std::move(done), reply]() mutable {
        Server::Reply answer = cloud.Authorized([&](const std::string& token) { return cloud.link.Call(token, name, data); });
        reply(std::move(done), answer.ok() ? Answer<std::string>::Ok(answer.json) : Answer<std::string>::Fault(FailureText(answer)));
    });
}

}  // namespace Platform

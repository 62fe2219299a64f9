#pragma once
// A request to the realtime database and what its listeners hear.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Server {

// What a listener hears: "put" (data replaces the value at path) or "patch" (data's children replace
// those at path); path is relative to the listened path and starts with "/"; data is JSON text.
struct DbEvent {
    std::string type;
    std::string path;
    std::string data;
};
using SubscriptionId = uint64_t;
using DbListener = std::function<void(const DbEvent&)>;

enum class DbMethod { Get, Put, Patch, Delete };

struct DbRequest {
    DbMethod method = DbMethod::Get;
    std::string path;
    std::string body;                    // Put and Patch: JSON text
    bool wantEtag = false;               // Get: answer the value's ETag too
    std::optional<std::string> ifMatch;  // Put and Delete: only while the value's ETag is this
};

}  // namespace Server

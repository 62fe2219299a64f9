#pragma once
// Remote configuration: defaults set by the game, values fetched from the service and activated.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/cloud/answer.h"

namespace Platform {

struct RemoteConfigSettings {
    uint64_t fetchTimeoutMs = 60000;
    uint64_t minimumFetchIntervalMs = 12 * 3600 * 1000;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual void SetConfigSettings(const RemoteConfigSettings& settings) = 0;
    // Values used for keys the activated configuration lacks ("true"/"false", numbers or texts).
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // Fetches the service's values and makes them the active ones; the answer says whether they changed.
    virtual void FetchAndActivate(std::function<void(const Answer<bool>&)> done) = 0;
    // An absent key reads as the empty value: false, 0, "".
    virtual bool GetBoolean(const std::string& key) const = 0;
    virtual int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
};

}  // namespace Platform

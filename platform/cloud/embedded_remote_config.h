#pragma once
// Remote configuration served from this process: the "service" values are set by the operator (or a
// test) and become active on the next fetch.
#include <map>

#include "engine/main_thread_queue.h"
#include "platform/cloud/remote_config.h"

namespace Platform {

class EmbeddedRemoteConfig : public RemoteConfig {
public:
    explicit EmbeddedRemoteConfig(Engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}

    void SetConfigSettings(const RemoteConfigSettings& settings) override { settings_ = settings; }
    void SetDefaults(const std::map<std::string, std::string>& defaults) override { defaults_ = defaults; }
    void FetchAndActivate(std::function<void(const Answer<bool>&)> done) override;
    bool GetBoolean(const std::string& key) const override;
    int64_t GetLong(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;

    // What the service would answer on the next fetch.
    void SetServiceValues(std::map<std::string, std::string> values) { service_ = std::move(values); }
    // Makes the next fetches fail (no connection).
    void SetFetchFails(bool fails) { fetchFails_ = fails; }
    const RemoteConfigSettings& settings() const { return settings_; }

private:
    const std::string* Find(const std::string& key) const;

    Engine::MainThreadQueue& mainThread_;
    RemoteConfigSettings settings_;
    std::map<std::string, std::string> defaults_, service_, active_;
    bool fetchFails_ = false;
};

}  // namespace Platform

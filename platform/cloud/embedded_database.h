#pragma once
// The realtime database kept in memory, in this process: a stand-in for tests, which can make its paths
// fail at will (the game itself runs on the backend core, cloud_database.h). Answers are posted to the
// main-thread queue, so they arrive on the next drain, as a remote answer would.
#include <map>
#include <memory>
#include <string>

#include "engine/main_thread_queue.h"
#include "platform/cloud/database.h"

namespace Platform {

class EmbeddedDatabase : public Database {
public:
    explicit EmbeddedDatabase(Engine::MainThreadQueue& mainThread);
    ~EmbeddedDatabase() override;

    void GetValue(const std::string& path, std::function<void(const Answer<DataSnapshot>&)> done) override;
    SubscriptionId Subscribe(const std::string& path, std::function<void(const DataSnapshot&)> changed,
                             std::function<void(const std::string&)> cancelled = {}) override;
    void Unsubscribe(SubscriptionId id) override;
    void SetValue(const std::string& path, const std::string& json,
                  std::function<void(const Answer<Unit>&)> done = {}) override;
    void UpdateChildren(const std::string& path, const std::map<std::string, std::string>& values,
                        std::function<void(const Answer<Unit>&)> done = {}) override;
    void RunTransaction(const std::string& path,
                        std::function<std::optional<std::string>(const std::string&)> update,
                        std::function<void(const Answer<DataSnapshot>&)> done = {}) override;

    // Test and tool controls: answer every call on paths under prefix with a failure of this kind
    // (Succeeded clears it); "" is every path.
    void FailPaths(const std::string& prefix, TaskStatus status);
    // The whole tree as JSON text, read synchronously (tools, tests).
    std::string Dump(const std::string& path = "") const;

private:
    struct State;
    std::shared_ptr<State> state_;
    Engine::MainThreadQueue& mainThread_;
};

}  // namespace Platform

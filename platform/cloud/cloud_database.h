#pragma once
// The realtime database of a backend reached through a link (cloud_link.h): reads, writes and
// transactions run on the cloud's worker thread in the order they were asked for; subscriptions keep a
// copy of the value that every event of the backend updates. Answers and changes reach the caller on the
// main thread.
#include <map>
#include <memory>
#include <string>

#include "platform/cloud/cloud_context.h"
#include "platform/cloud/database.h"

namespace Platform {

class CloudDatabase : public Database {
public:
    // A transaction gives up after this many rounds of finding the value changed by someone else.
    static constexpr int kMaxTransactionRounds = 25;

    explicit CloudDatabase(CloudContext& cloud);
    ~CloudDatabase() override;  // on the main thread, after the worker has stopped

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

    struct State;

private:
    void Write(Server::DbRequest request, std::function<void(const Answer<Unit>&)> done);

    CloudContext& cloud_;
    std::shared_ptr<State> state_;
};

}  // namespace Platform

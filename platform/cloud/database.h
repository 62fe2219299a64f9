#pragma once
// The realtime JSON database: a tree of values addressed by "/"-separated paths. Every answer reaches the
// caller on the main thread, through the queue the engine drains each frame.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/cloud/answer.h"
#include "platform/cloud/data_snapshot.h"

namespace Platform {

using SubscriptionId = uint64_t;

class Database {
public:
    virtual ~Database() = default;

    // Reads the value at path once.
    virtual void GetValue(const std::string& path, std::function<void(const Answer<DataSnapshot>&)> done) = 0;
    // Calls changed with the value now and after every change at, above or below path, until unsubscribed.
    // cancelled is called (once) when the subscription is refused or ends on the server's side.
    virtual SubscriptionId Subscribe(const std::string& path, std::function<void(const DataSnapshot&)> changed,
                                     std::function<void(const std::string& why)> cancelled = {}) = 0;
    virtual void Unsubscribe(SubscriptionId id) = 0;
    // Replaces the value at path (JSON text; "null" removes it).
    virtual void SetValue(const std::string& path, const std::string& json,
                          std::function<void(const Answer<Unit>&)> done = {}) = 0;
    // Sets several children at once: relative path -> JSON text.
    virtual void UpdateChildren(const std::string& path, const std::map<std::string, std::string>& values,
                                std::function<void(const Answer<Unit>&)> done = {}) = 0;
    // Atomically replaces the value with update(current); update returns nullopt to abort. current is
    // the JSON text of the value (or "null"). The answer carries the value after the transaction.
    virtual void RunTransaction(const std::string& path,
                                std::function<std::optional<std::string>(const std::string& current)> update,
                                std::function<void(const Answer<DataSnapshot>&)> done = {}) = 0;
    // Whether the client keeps path synchronised while nobody listens (a hint; may be ignored).
    virtual void KeepSynced(const std::string& path, bool keep) {}
    // A value that the server replaces by its time (milliseconds since the epoch) when written.
    static std::string ServerTimestamp() { return R"({".sv":"timestamp"})"; }
};

// A path in a database, as the callers pass it around.
class DatabaseReference {
public:
    DatabaseReference() = default;
    DatabaseReference(Database* db, std::string path) : db_(db), path_(std::move(path)) {}
    DatabaseReference Child(const std::string& relative) const;
    const std::string& Path() const { return path_; }
    Database* database() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    void GetValue(std::function<void(const Answer<DataSnapshot>&)> done) const;
    void SetValue(const std::string& json, std::function<void(const Answer<Unit>&)> done = {}) const;
    void UpdateChildren(const std::map<std::string, std::string>& values,
                        std::function<void(const Answer<Unit>&)> done = {}) const;
    void KeepSynced(bool keep) const;

private:
    Database* db_ = nullptr;
    std::string path_;
};

// "a//b/" -> "a/b"; empty for the root.
std::string NormalizePath(const std::string& path);
// Whether every key of the path is allowed (non-empty, no '.', '#', '$', '[', ']', control characters).
bool IsValidPath(const std::string& path);

}  // namespace Platform

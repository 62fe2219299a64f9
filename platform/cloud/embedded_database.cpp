/*
 * Keeps one JSON tree, the subscriptions to it and the failures set for its paths in a shared
 * State. Calls read or change the tree at once and post their answers, so a callback gets the
 * value as it was at the call, not at the drain. Single writes and transactions both end in
 * UpdateChildren, which checks each entry, writes them, then posts a fresh snapshot to the
 * subscriptions touched. Messages to subscribers hold State weakly and look the id up again, so
 * they do nothing once the subscription or the database is gone.
 */
#include "platform/cloud/embedded_database.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/json_parse.h"
#include "platform/cloud/data_snapshot_access.h"
#include "platform/cloud/value_tree.h"

namespace Platform {
namespace {

using nlohmann::json;

std::vector<std::string> Split(const std::string& path) { return PathKeys(path); }

// Compares whole keys, and equal paths count: a/b is a prefix of a/b and a/b/c but not of a/bc. An
// empty path is a prefix of every path.
bool IsPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() > b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

void ResolveTimestamps(json& node, int64_t now) {
    if (node.is_object()) {
        // An object with this one entry stands for the time of the write: {"at": {".sv":
        // "timestamp"}} becomes {"at": <milliseconds since 1970>}. With a second key beside it, it
        // stays ordinary data.
        if (node.size() == 1 && node.contains(".sv") && node[".sv"] == "timestamp") {
            node = now;
            return;
        }
        for (auto& child : node) ResolveTimestamps(child, now);
    } else if (node.is_array()) {
        for (auto& child : node) ResolveTimestamps(child, now);
    }
}

}  // namespace

struct EmbeddedDatabase::State {
    json root = json::object();
    struct Subscription {
        std::vector<std::string> path;
        std::function<void(const DataSnapshot&)> changed;
    };
    std::map<SubscriptionId, Subscription> subscriptions;
    SubscriptionId next = 1;
    std::map<std::string, TaskStatus> failures;  // normalized prefix -> status

    // Points into the live tree, so the result holds only until the next write. Empty keys give
    // the root; a key missing, or sought below a value that is not an object, gives null.
    const json* Find(const std::vector<std::string>& keys) const {
        const json* node = &root;
        for (auto& k : keys) {
            if (!node->is_object()) return nullptr;
            auto it = node->find(k);
            if (it == node->end()) return nullptr;
            node = &*it;
        }
        return node;
    }
    DataSnapshot Snapshot(const std::vector<std::string>& keys) const {
        const json* node = Find(keys);
        // A copy: the snapshot keeps the value it was taken with, whatever is written later.
        return DataSnapshotAccess::Make(keys.empty() ? "" : keys.back(),
                                        node ? std::make_shared<const json>(*node) : nullptr);
    }
    void Write(const std::vector<std::string>& keys, json value) {
        ResolveTimestamps(value, std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
        if (keys.empty()) {
            // The root stays an object whatever is written: a number or null there leaves an empty
            // tree.
            root = value.is_object() ? std::move(value) : json::object();
        } else {
            json* node = &root;
            for (size_t i = 0; i + 1 < keys.size(); ++i) {
                // A plain value in the way gives place to an object: with a = 5, writing 1 to a/b
                // leaves {"a": {"b": 1}}.
                if (!node->is_object()) *node = json::object();
                node = &(*node)[keys[i]];
            }
            if (!node->is_object()) *node = json::object();
            (*node)[keys.back()] = std::move(value);
        }
        // Gets the whole tree, so that the parents made on the way down are within its reach too.
        PruneEmpty(root);
    }
    std::optional<TaskStatus> FailureFor(const std::vector<std::string>& keys) const {
        // The first match in the map's string order decides, so a failure set on a is found before
        // one set on a/b.
        for (auto& [prefix, status] : failures)
            if (IsPrefix(Split(prefix), keys)) return status;
        return std::nullopt;
    }
};

EmbeddedDatabase::EmbeddedDatabase(Engine::MainThreadQueue& mainThread)
    : state_(std::make_shared<State>()), mainThread_(mainThread) {}

EmbeddedDatabase::~EmbeddedDatabase() = default;

namespace {
template <class T>
Answer<T> FailureAnswer(TaskStatus status, const std::string& path) {
    // Any status other than Canceled is told as a denied permission.
    return status == TaskStatus::Canceled ? Answer<T>::Cancel() : Answer<T>::Fault("Permission denied: " + path);
}
}  // namespace

void EmbeddedDatabase::GetValue(const std::string& path, std::function<void(const Answer<DataSnapshot>&)> done) {
    if (!done) return;
    Answer<DataSnapshot> answer;
    // Validity is checked before the failures, so a malformed path is reported as such even where
    // every path is set to fail.
    if (!IsValidPath(path)) answer = Answer<DataSnapshot>::Fault("Invalid path: " + path);
    else if (auto f = state_->FailureFor(Split(path))) answer = FailureAnswer<DataSnapshot>(*f, path);
    else answer = Answer<DataSnapshot>::Ok(state_->Snapshot(Split(path)));
    mainThread_.Post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

SubscriptionId EmbeddedDatabase::Subscribe(const std::string& path, std::function<void(const DataSnapshot&)> changed,
                                           std::function<void(const std::string&)> cancelled) {
    if (!IsValidPath(path) || state_->FailureFor(Split(path))) {
        if (cancelled)
            mainThread_.Post([cancelled = std::move(cancelled), path] { cancelled("Permission denied: " + path); });
        // Ids start at 1, so 0 can mean that nothing was subscribed.
        return 0;
    }
    SubscriptionId id = state_->next++;
    auto keys = Split(path);
    state_->subscriptions[id] = {keys, changed};
    // The first value is taken now and posted after registration, so a write made before the drain
    // posts its own newer value behind it.
    DataSnapshot now = state_->Snapshot(keys);
    std::weak_ptr<State> weak = state_;
    mainThread_.Post([weak, id, now] {
        auto s = weak.lock();
        if (!s) return;
        auto it = s->subscriptions.find(id);
        if (it != s->subscriptions.end()) it->second.changed(now);
    });
    return id;
}

void EmbeddedDatabase::Unsubscribe(SubscriptionId id) { state_->subscriptions.erase(id); }

void EmbeddedDatabase::SetValue(const std::string& path, const std::string& text,
                                std::function<void(const Answer<Unit>&)> done) {
    // One entry with an empty relative key names the path itself, so a single write shares the
    // checks and notices of an update.
    UpdateChildren(path, {{"", text}}, std::move(done));
}

void EmbeddedDatabase::UpdateChildren(const std::string& path, const std::map<std::string, std::string>& values,
                                      std::function<void(const Answer<Unit>&)> done) {
    // Moves done away, so it may be called once; each early exit returns with it.
    auto reply = [&](Answer<Unit> a) {
        if (done) mainThread_.Post([done = std::move(done), a] { done(a); });
    };
    auto base = Split(path);
    std::vector<std::pair<std::vector<std::string>, json>> writes;
    for (auto& [relative, text] : values) {
        std::string full = NormalizePath(path + "/" + relative);
        if (!IsValidPath(full)) return reply(Answer<Unit>::Fault("Invalid path: " + full));
        if (auto f = state_->FailureFor(Split(full))) return reply(FailureAnswer<Unit>(*f, full));
        json v = Engine::ParseJson(text);
        if (v.is_discarded()) return reply(Answer<Unit>::Fault("Invalid JSON for " + full));
        writes.emplace_back(Split(full), std::move(v));
    }
    // Reached only when all entries passed, so one bad entry leaves the tree untouched. The values
    // are moved out here; only the keys are used below.
    for (auto& [keys, v] : writes) state_->Write(keys, std::move(v));
    // Every listener at, above or below a written path hears the new value.
    std::weak_ptr<State> weak = state_;
    for (auto& [id, sub] : state_->subscriptions) {
        bool touched = false;
        // A write to a/b/c touches subscriptions at a and at a/b/c/d, but not at a/x. However many
        // writes touch it, a subscription gets one message.
        for (auto& [keys, v] : writes) touched |= IsPrefix(sub.path, keys) || IsPrefix(keys, sub.path);
        if (!touched) continue;
        // Taken after all the writes, so no listener sees half of an update.
        DataSnapshot now = state_->Snapshot(sub.path);
        mainThread_.Post([weak, id = id, now] {
            auto s = weak.lock();
            if (!s) return;
            auto it = s->subscriptions.find(id);
            if (it != s->subscriptions.end()) it->second.changed(now);
        });
    }
    reply(Answer<Unit>::Ok({}));
}

void EmbeddedDatabase::RunTransaction(const std::string& path,
                                      std::function<std::optional<std::string>(const std::string&)> update,
                                      std::function<void(const Answer<DataSnapshot>&)> done) {
    auto reply = [&](Answer<DataSnapshot> a) {
        if (done) mainThread_.Post([done = std::move(done), a] { done(a); });
    };
    if (!IsValidPath(path)) return reply(Answer<DataSnapshot>::Fault("Invalid path: " + path));
    auto keys = Split(path);
    if (auto f = state_->FailureFor(keys)) return reply(FailureAnswer<DataSnapshot>(*f, path));
    // Runs at once on the caller's thread, and once only: nothing can write between the read and
    // the write unless update itself does.
    std::optional<std::string> next = update(state_->Snapshot(keys).GetRawJsonValue());
    if (!next) return reply(Answer<DataSnapshot>::Cancel());
    // Checked here because SetValue below is given no callback, and its refusal would go unheard.
    if (!Engine::IsValidJson(*next))
        return reply(Answer<DataSnapshot>::Fault("Invalid JSON for " + path));
    SetValue(path, *next, {});
    // Read back from the tree, so the answer has its timestamps resolved.
    reply(Answer<DataSnapshot>::Ok(state_->Snapshot(keys)));
}

void EmbeddedDatabase::FailPaths(const std::string& prefix, TaskStatus status) {
    // Clears this exact prefix only: a failure set on a still covers a/b after a/b is cleared.
    if (status == TaskStatus::Succeeded) state_->failures.erase(NormalizePath(prefix));
    else state_->failures[NormalizePath(prefix)] = status;
}

std::string EmbeddedDatabase::Dump(const std::string& path) const {
    // Does not consult the failures, so a path set to fail can still be read here.
    return state_->Snapshot(Split(path)).GetRawJsonValue();
}

}  // namespace Platform

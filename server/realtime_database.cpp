/*
 * Answers reads and writes on a JSON tree kept as leaves in storage, and tells listeners what
 * changed. A client's write passes path splitting, body checks, access rules and any ETag
 * condition before the first leaf is touched; the backend's own Read and Write go straight to the
 * tree. Each completed write adds a Change to pending. Flush, called once the transaction has
 * committed, offers these to the subscriptions in order, and Discard drops them. Values read for a
 * client, and events for listeners, pass through that reader's filter.
 */
#include "server/realtime_database.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "server/access_rules.h"
#include "server/crypto_util.h"
#include "server/json_input.h"
#include "server/json_tree.h"
#include "server/limits.h"

namespace Server {

using nlohmann::json;

namespace {

// One finished write waiting for listeners. A partial update stays one Change however many
// children it wrote, so a listener at or above its path hears at most one event.
struct Change {
    bool patch = false;
    Keys path;
    json data;  // Put: the new value (null when removed); Patch: relative path -> new value
};

struct Subscription {
    Identity who;
    Keys path;
    DbListener listener;
};

// The path from a listener's own place down to the change: for {a, b, c} and from = 1 it is
// "/b/c", and when nothing is left it is "/".
std::string EventPath(const Keys& path, size_t from) {
    std::string out = "/";
    for (size_t i = from; i < path.size(); ++i) {
        if (i > from) out += '/';
        out += path[i];
    }
    return out;
}

Reply Invalid(std::string why) { return Reply::Error(Status::InvalidArgument, std::move(why)); }
Reply StorageFailed() { return Reply::Error(Status::Internal, "Storage failed"); }

}  // namespace

struct RealtimeDatabase::Impl {
    Storage& storage;
    const Clock& clock;
    std::map<SubscriptionId, Subscription> subscriptions;
    // Starts at 1, since Subscribe returns 0 for a refusal.
    SubscriptionId nextId = 1;
    std::vector<Change> pending;

    Impl(Storage& s, const Clock& c) : storage(s), clock(c) {}

    // The value as this reader sees it; false when storage failed.
    bool View(const Identity& who, const Keys& path, json& out, bool& visible) {
        std::vector<Leaf> leaves;
        if (!storage.ReadTree(JoinPath(path), leaves)) return false;
        out = Assemble(JoinPath(path), leaves);
        visible = FilterForReader(who, path, out);
        // A hidden value becomes null, so callers that ignore visible, such as Get and
        // CheckCondition, work with null instead of the value.
        if (!visible) out = json();
        return true;
    }

    // Hashes the view after filtering, not the stored value, so two readers may hold different
    // ETags for one path.
    static std::string Etag(const json& view) { return Hex(Sha256(Dump(view))); }

    static bool EtagMatches(std::string given, const std::string& etag) {
        if (given.size() >= 2 && given.front() == '"' && given.back() == '"') given = given.substr(1, given.size() - 2);
        return ConstantTimeEqual(given, etag);
    }

    // Replaces the subtree at path; stored is the value as it now reads back (empty parts dropped).
    bool Write(const Keys& path, const json& value, json& stored) {
        std::string at = JoinPath(path);
        if (!storage.DeleteTree(at)) return false;
        // A key holds either a plain value or children. Writing a/b/c removes plain values at a
        // and a/b, which could not stay beside a child.
        for (size_t n = 1; n < path.size(); ++n)
            if (!storage.DeleteLeaf(JoinPath(path, n))) return false;
        std::vector<Leaf> leaves;
        Flatten(value, at, leaves);
        for (auto& leaf : leaves)
            if (!storage.PutLeaf(leaf.path, leaf.json)) return false;
        // Built from the leaves just stored, so the answer and the events show what a later read
        // gives.
        stored = Assemble(at, leaves);
        return true;
    }

    // Parses a body for a write below path: bounded, server values resolved, keys valid.
    bool ReadBody(const std::string& body, size_t pathDepth, json& value, std::string& why) {
        if (!ParseInput(body, kMaxDepth, value, why)) return false;
        if (!ResolveServerValues(value, clock.NowMs(), why)) return false;
        return IsStorableValue(value, pathDepth, why);
    }

    // A conditional write goes on only while the reader's view still has the given ETag.
    std::optional<Reply> CheckCondition(const Identity& who, const DbRequest& request, const Keys& path) {
        if (!request.ifMatch) return std::nullopt;
        json current;
        bool visible;
        if (!View(who, path, current, visible)) return StorageFailed();
        std::string etag = Etag(current);
        if (EtagMatches(*request.ifMatch, etag)) return std::nullopt;
        Reply refused = Reply::Error(Status::FailedPrecondition, "The value changed since it was read");
        refused.json = Dump(current);
        refused.etag = etag;
        return refused;
    }

    Reply Get(const Identity& who, const DbRequest& request, const Keys& path) {
        std::string why;
        Status status = CheckRead(who, path, why);
        if (status != Status::Ok) return Reply::Error(status, why);
        json value;
        bool visible;
        if (!View(who, path, value, visible)) return StorageFailed();
        Reply reply = Reply::Json(Dump(value));
        if (request.wantEtag) reply.etag = Etag(value);
        return reply;
    }

    // Delete comes here with remove set: the body is ignored and value stays null, which the write
    // takes as removal. Storage is changed only after the body, the condition and the rules have
    // passed.
    Reply Put(const Identity& who, const DbRequest& request, const Keys& path, bool remove) {
        json value;
        std::string why;
        if (!remove && !ReadBody(request.body, path.size(), value, why)) return Invalid(why);
        if (path.empty() && !value.is_null() && !value.is_object()) return Invalid("The root holds only an object");
        // A conditional write whose value changed meanwhile is refused as such before the rules judge it:
        // they judge it against the value now, which the writer has not seen yet. A writer that may not
        // read the value learns nothing from that refusal, so it meets the rules first.
        std::string ignored;
        bool mayRead = CheckRead(who, path, ignored) == Status::Ok;
        if (mayRead)
            if (auto refused = CheckCondition(who, request, path)) return *refused;
        Status status = CheckWrites(who, {TreeWrite{path, &value}}, storage, why);
        if (status != Status::Ok) return Reply::Error(status, why);
        if (!mayRead)
            if (auto refused = CheckCondition(who, request, path)) return *refused;
        json stored;
        if (!Write(path, value, stored)) return StorageFailed();
        pending.push_back(Change{false, path, stored});
        return Reply::Json(Dump(stored));
    }

    // Checks every child, and the rules for the whole set, before the first write, so a refused
    // child leaves nothing half written. The targets point into children, which must stay alive
    // and unchanged until the writes are done.
    Reply Patch(const Identity& who, const DbRequest& request, const Keys& path) {
        json children;
        std::string why;
        if (!ParseInput(request.body, kMaxDepth, children, why)) return Invalid(why);
        if (!children.is_object()) return Invalid("A partial update is an object of paths and values");
        if (!ResolveServerValues(children, clock.NowMs(), why)) return Invalid(why);
        std::vector<std::pair<Keys, json*>> targets;
        for (auto& [relative, value] : children.items()) {
            Keys below;
            if (!SplitPath(relative, below, why) || below.empty()) return Invalid(why.empty() ? "An empty path" : why);
            Keys full = path;
            full.insert(full.end(), below.begin(), below.end());
            if (full.size() > kMaxDepth) return Invalid("The path is deeper than " + std::to_string(kMaxDepth) + " keys");
            if (!IsStorableValue(value, full.size(), why)) return Invalid(why);
            targets.emplace_back(std::move(full), &value);
        }
        // After sorting key by key, whatever lies between a path and one inside it is itself
        // inside that path, so comparing neighbours is enough. Sorted as {a}, {a, b}, {c}, the
        // first pair is refused.
        std::sort(targets.begin(), targets.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < targets.size(); ++i)
            if (IsPrefix(targets[i - 1].first, targets[i].first))
                return Invalid("One path of the update lies inside another");
        std::vector<TreeWrite> writes;
        for (auto& [full, value] : targets) writes.push_back(TreeWrite{full, value});
        Status status = CheckWrites(who, writes, storage, why);
        if (status != Status::Ok) return Reply::Error(status, why);
        json written = json::object();
        for (auto& [full, value] : targets) {
            json stored;
            if (!Write(full, *value, stored)) return StorageFailed();
            // Keyed relative to the request's path again: for a patch at players, {players, u1,
            // cmpt} becomes "u1/cmpt".
            written[JoinPath(Keys(full.begin() + path.size(), full.end()))] = std::move(stored);
        }
        pending.push_back(Change{true, path, written});
        return Reply::Json(Dump(written));
    }

    // Sends a listener at or above the change only the changed part, with a path relative to its
    // own. A listener below it gets its whole value again as a "put" at "/", and one on another
    // branch hears nothing.
    void Deliver(const Subscription& sub, const Change& change) {
        bool above = IsPrefix(sub.path, change.path);
        if (!above && !IsPrefix(change.path, sub.path)) return;
        if (change.patch) {
            // Each child is judged at its own path, for the reader's view and for whether it touches.
            json data = json::object();
            bool touched = false;
            for (auto& [relative, value] : change.data.items()) {
                Keys full = change.path;
                Keys below;
                std::string ignored;
                SplitPath(relative, below, ignored);
                full.insert(full.end(), below.begin(), below.end());
                // Decides for a listener below the patch: an update at players that writes only u1
                // says nothing to a listener at players/u2.
                touched |= IsPrefix(full, sub.path) || IsPrefix(sub.path, full);
                // A copy, because filtering changes it in place and the same Change goes on to
                // other listeners.
                json child = value;
                if (above && FilterForReader(sub.who, full, child)) data[relative] = std::move(child);
            }
            if (above) {
                if (!data.empty())
                    sub.listener(DbEvent{"patch", EventPath(change.path, sub.path.size()), Dump(data)});
                return;
            }
            if (!touched) return;
        } else if (above) {
            json data = change.data;
            if (FilterForReader(sub.who, change.path, data))
                sub.listener(DbEvent{"put", EventPath(change.path, sub.path.size()), Dump(data)});
            return;
        }
        // Read from storage at delivery, so it already includes later changes of the same Flush.
        // When reading fails or the value is hidden, the event is skipped.
        json now;
        bool visible;
        if (!View(sub.who, sub.path, now, visible) || !visible) return;
        sub.listener(DbEvent{"put", "/", Dump(now)});
    }
};

RealtimeDatabase::RealtimeDatabase(Storage& storage, const Clock& clock)
    : impl_(std::make_unique<Impl>(storage, clock)) {}

RealtimeDatabase::~RealtimeDatabase() = default;

Reply RealtimeDatabase::Handle(const Identity& who, const DbRequest& request) {
    Keys path;
    std::string why;
    if (!SplitPath(request.path, path, why)) return Invalid(why);
    switch (request.method) {
        case DbMethod::Get: return impl_->Get(who, request, path);
        case DbMethod::Put: return impl_->Put(who, request, path, false);
        case DbMethod::Patch: return impl_->Patch(who, request, path);
        case DbMethod::Delete: return impl_->Put(who, request, path, true);
    }
    return Invalid("Unknown method");
}

// The first event is sent before the id is returned, so a listener must be ready to hear it
// without knowing its id. A value the filter hides arrives as null.
SubscriptionId RealtimeDatabase::Subscribe(const Identity& who, const std::string& path, DbListener listener,
                                           Reply& refusal) {
    Keys keys;
    std::string why;
    if (!SplitPath(path, keys, why)) {
        refusal = Invalid(why);
        return 0;
    }
    Status status = CheckRead(who, keys, why);
    if (status != Status::Ok) {
        refusal = Reply::Error(status, why);
        return 0;
    }
    json now;
    bool visible;
    if (!impl_->View(who, keys, now, visible)) {
        refusal = StorageFailed();
        return 0;
    }
    SubscriptionId id = impl_->nextId++;
    auto& sub = impl_->subscriptions[id] = Subscription{who, keys, std::move(listener)};
    sub.listener(DbEvent{"put", "/", Dump(now)});
    return id;
}

void RealtimeDatabase::Unsubscribe(SubscriptionId id) { impl_->subscriptions.erase(id); }

bool RealtimeDatabase::Read(const Keys& path, json& out) {
    std::vector<Leaf> leaves;
    if (!impl_->storage.ReadTree(JoinPath(path), leaves)) return false;
    out = Assemble(JoinPath(path), leaves);
    return true;
}

// No rules or body checks run here, so the caller answers for valid keys and values. Nothing is
// queued when storage fails.
bool RealtimeDatabase::Write(const Keys& path, const json& value) {
    json stored;
    if (!impl_->Write(path, value, stored)) return false;
    impl_->pending.push_back(Change{false, path, std::move(stored)});
    return true;
}

// Empties pending before any listener runs, so a change made by a listener waits for the next
// Flush. Without subscriptions the changes are just dropped. A listener must not unsubscribe
// during its call, because the loop is walking the map it would erase from.
void RealtimeDatabase::Flush() {
    std::vector<Change> changes;
    changes.swap(impl_->pending);
    if (impl_->subscriptions.empty()) return;
    for (auto& change : changes)
        for (auto& [id, sub] : impl_->subscriptions) impl_->Deliver(sub, change);
}

void RealtimeDatabase::Discard() { impl_->pending.clear(); }

}  // namespace Server

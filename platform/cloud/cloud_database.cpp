/*
 * Runs reads, writes and transactions as single tasks on the worker and posts their answers to the
 * main thread; a bad path is refused before anything is queued. A subscription has two halves
 * joined by its id: the listener on the main thread and the open stream on the worker. Stream
 * events edit the watch's copy of the value, and a snapshot of the whole copy is posted to the
 * listener. Tasks hold the shared State weakly, so an event that arrives after the database is
 * gone ends without a call.
 */
#include "platform/cloud/cloud_database.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/json_parse.h"
#include "platform/cloud/data_snapshot_access.h"
#include "platform/cloud/value_tree.h"

namespace Platform {
namespace {

using nlohmann::json;

// The normalized path "a/b/c" gives "c"; a path without a slash is its own last key.
std::string LastKey(const std::string& path) {
    std::string norm = NormalizePath(path);
    size_t slash = norm.rfind('/');
    return slash == std::string::npos ? norm : norm.substr(slash + 1);
}

// Replaces the value at the keys below node (null removes it); lists on the way become objects keyed by
// their indices, as the backend keeps them.
void Place(json& node, const std::vector<std::string>& keys, json value) {
    json* at = &node;
    for (const std::string& key : keys) {
        if (at->is_array()) {
            json object = json::object();
            // For example ["x","y"] becomes {"0":"x","1":"y"}, so a key such as "1" still finds
            // its element.
            for (size_t i = 0; i < at->size(); ++i) object[std::to_string(i)] = std::move((*at)[i]);
            *at = std::move(object);
        }
        // A plain value in the way gives place to an object: putting 1 at a, b in {"a":5} gives
        // {"a":{"b":1}}. A missing key arrives here as null and is handled the same way.
        if (!at->is_object()) *at = json::object();
        at = &(*at)[key];
    }
    *at = std::move(value);
    // Starts from the top, not from the changed spot, since removing a leaf can leave its parents
    // empty too.
    PruneEmpty(node);
}

// Without a done nothing is posted, so a failed write whose caller gave none goes unreported.
template <class T>
void Reply(Engine::MainThreadQueue& queue, std::function<void(const Answer<T>&)> done, Answer<T> answer) {
    if (done) queue.Post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

Server::DbRequest Request(Server::DbMethod method, std::string path, std::string body = {}) {
    Server::DbRequest request;
    request.method = method;
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

DataSnapshot SnapshotOf(const std::string& path, const std::string& text) {
    return DataSnapshot(LastKey(path), text);
}

}  // namespace

// Neither map has a lock: each belongs to one thread, and the destructor may touch the streams
// only because the worker has ended. A new access must keep to the same thread.
struct CloudDatabase::State {
    // One subscription: the value as its events built it, shared with the link's threads.
    struct Watch {
        std::string path;
        // Guards value alone; path is set before the watch is shared and does not change
        // afterwards.
        std::mutex mutex;
        json value;
        std::unique_ptr<CloudStream> stream;  // touched on the worker only
    };
    // On the main thread: who hears what.
    struct Listener {
        std::function<void(const DataSnapshot&)> changed;
        std::function<void(const std::string&)> cancelled;
    };
    std::map<SubscriptionId, Listener> listeners;
    // Starts at 1 because Subscribe returns 0 for a path it refuses.
    SubscriptionId next = 1;
    // On the worker: the open streams.
    std::map<SubscriptionId, std::shared_ptr<Watch>> watches;
};

CloudDatabase::CloudDatabase(CloudContext& cloud) : cloud_(cloud), state_(std::make_shared<State>()) {}

CloudDatabase::~CloudDatabase() {
    // The worker has stopped: nobody else touches the streams now.
    state_->watches.clear();
}

void CloudDatabase::GetValue(const std::string& path, std::function<void(const Answer<DataSnapshot>&)> done) {
    if (!IsValidPath(path)) return Reply(cloud_.mainThread, std::move(done), Answer<DataSnapshot>::Fault("Invalid path: " + path));
    cloud_.worker.Post([&cloud = cloud_, path = NormalizePath(path), done = std::move(done)]() mutable {
        Server::Reply reply = cloud.Authorized([&](const std::string& token) {
            return cloud.link.Database(token, Request(Server::DbMethod::Get, path));
        });
        Reply(cloud.mainThread, std::move(done),
              reply.ok() ? Answer<DataSnapshot>::Ok(SnapshotOf(path, reply.json))
                         : Answer<DataSnapshot>::Fault(FailureText(reply)));
    });
}

void CloudDatabase::Write(Server::DbRequest request, std::function<void(const Answer<Unit>&)> done) {
    cloud_.worker.Post([&cloud = cloud_, request = std::move(request), done = std::move(done)]() mutable {
        // The request is passed on by reference and not moved, since Authorized may make the call
        // a second time with a renewed token.
        Server::Reply reply = cloud.Authorized([&](const std::string& token) { return cloud.link.Database(token, request); });
        Reply(cloud.mainThread, std::move(done),
              reply.ok() ? Answer<Unit>::Ok({}) : Answer<Unit>::Fault(FailureText(reply)));
    });
}

void CloudDatabase::SetValue(const std::string& path, const std::string& text, std::function<void(const Answer<Unit>&)> done) {
    if (!IsValidPath(path)) return Reply(cloud_.mainThread, std::move(done), Answer<Unit>::Fault("Invalid path: " + path));
    if (!Engine::IsValidJson(text)) return Reply(cloud_.mainThread, std::move(done), Answer<Unit>::Fault("Invalid JSON for " + path));
    // Writing null means removing, so it is sent as a Delete without a body. The comparison is
    // with the exact text, without surrounding spaces.
    bool remove = text == "null";
    Write(Request(remove ? Server::DbMethod::Delete : Server::DbMethod::Put, NormalizePath(path), remove ? "" : text),
          std::move(done));
}

void CloudDatabase::UpdateChildren(const std::string& path, const std::map<std::string, std::string>& values,
                                   std::function<void(const Answer<Unit>&)> done) {
    // A single entry with an empty key stands for the path itself: {"": "5"} sets path to 5. Among
    // several entries an empty key is refused below.
    if (values.size() == 1 && NormalizePath(values.begin()->first).empty())
        return SetValue(path, values.begin()->second, std::move(done));
    json children = json::object();
    for (auto& [relative, text] : values) {
        std::string full = NormalizePath(path + "/" + relative);
        // Every entry is checked before anything is sent, so one bad path or value fails the whole
        // update and nothing is written.
        if (NormalizePath(relative).empty() || !IsValidPath(full))
            return Reply(cloud_.mainThread, std::move(done), Answer<Unit>::Fault("Invalid path: " + full));
        json value = Engine::ParseJson(text);
        if (value.is_discarded()) return Reply(cloud_.mainThread, std::move(done), Answer<Unit>::Fault("Invalid JSON for " + full));
        // A deeper key such as "a/b" stays one key of the patch. If two entries normalize to the
        // same key, the later one in map order is sent.
        children[NormalizePath(relative)] = std::move(value);
    }
    // Needed even after the loop, which checks nothing when values is empty.
    if (!IsValidPath(path)) return Reply(cloud_.mainThread, std::move(done), Answer<Unit>::Fault("Invalid path: " + path));
    Write(Request(Server::DbMethod::Patch, NormalizePath(path), children.dump(-1, ' ', false, json::error_handler_t::replace)),
          std::move(done));
}

// Changes a value without a lock on it: read it with its etag, let update compute the next text,
// and write on condition that the etag still matches. update runs on the worker's thread and may
// run up to 25 times, so it must not touch main-thread state or count on a single call. All rounds
// are one task, so calls queued later wait for the end.
void CloudDatabase::RunTransaction(const std::string& path, std::function<std::optional<std::string>(const std::string&)> update,
                                   std::function<void(const Answer<DataSnapshot>&)> done) {
    if (!IsValidPath(path)) return Reply(cloud_.mainThread, std::move(done), Answer<DataSnapshot>::Fault("Invalid path: " + path));
    cloud_.worker.Post([&cloud = cloud_, path = NormalizePath(path), update = std::move(update), done = std::move(done)]() mutable {
        auto ask = [&](Server::DbRequest request) {
            return cloud.Authorized([&](const std::string& token) { return cloud.link.Database(token, request); });
        };
        Server::DbRequest read = Request(Server::DbMethod::Get, path);
        read.wantEtag = true;
        // The only read: later rounds work with the value that came with the refusal.
        Server::Reply current = ask(read);
        for (int round = 0; round < kMaxTransactionRounds; ++round) {
            if (!current.ok()) return Reply(cloud.mainThread, std::move(done), Answer<DataSnapshot>::Fault(FailureText(current)));
            std::optional<std::string> next = update(current.json);
            // No value from update means it chose to stop: nothing is written and the answer is a
            // cancel, not a fault.
            if (!next) return Reply(cloud.mainThread, std::move(done), Answer<DataSnapshot>::Cancel());
            if (!Engine::IsValidJson(*next))
                return Reply(cloud.mainThread, std::move(done), Answer<DataSnapshot>::Fault("Invalid JSON for " + path));
            bool remove = *next == "null";
            Server::DbRequest write = Request(remove ? Server::DbMethod::Delete : Server::DbMethod::Put, path, remove ? "" : *next);
            // Say two games add 1 to 5. Both read 5 and the first writes 6; the second is refused,
            // gets 6 with the refusal, and writes 7. Without the condition it would write 6 and
            // lose one step.
            write.ifMatch = current.etag;
            Server::Reply written = ask(write);
            if (written.ok()) return Reply(cloud.mainThread, std::move(done), Answer<DataSnapshot>::Ok(SnapshotOf(path, written.json)));
            // Only a changed value is worth another round; other failures end the transaction with
            // their own text.
            if (written.status != Server::Status::FailedPrecondition)
                return Reply(cloud.mainThread, std::move(done), Answer<DataSnapshot>::Fault(FailureText(written)));
            // Someone wrote first: again, with the value the refusal carries.
            current = Server::Reply::Json(written.json);
            // The fresh reply is made from the text alone, so the etag is carried over for the
            // next round's condition.
            current.etag = written.etag;
        }
        Reply(cloud.mainThread, std::move(done),
              Answer<DataSnapshot>::Fault("The value at " + path + " kept changing: the transaction gave up"));
    });
}

// Returns the id at once, while the stream opens later on the worker. The listener is registered
// before that task is posted, so the first event already finds it. Each call of changed gets the
// whole value at path, not just the part that changed.
SubscriptionId CloudDatabase::Subscribe(const std::string& path, std::function<void(const DataSnapshot&)> changed,
                                        std::function<void(const std::string&)> cancelled) {
    if (!IsValidPath(path)) {
        if (cancelled) cloud_.mainThread.Post([cancelled, path] { cancelled("Invalid path: " + path); });
        return 0;
    }
    SubscriptionId id = state_->next++;
    state_->listeners[id] = {std::move(changed), std::move(cancelled)};
    auto watch = std::make_shared<State::Watch>();
    watch->path = NormalizePath(path);
    std::weak_ptr<State> weak = state_;
    cloud_.worker.Post([&cloud = cloud_, weak, id, watch] {
        auto state = weak.lock();
        if (!state) return;
        Engine::MainThreadQueue& queue = cloud.mainThread;
        CloudLink::Listener listener;
        // These callbacks use the context by reference for as long as the stream lives, so the
        // streams must be gone before the context and session.
        listener.token = [&cloud] { return cloud.session.Token(); };
        listener.renew = [&cloud](const std::string& refused) { return cloud.session.Renew(refused); };
        // Weak: the stream lives inside the watch.
        std::weak_ptr<State::Watch> heard = watch;
        listener.event = [&queue, weak, id, heard](const Server::DbEvent& event) {
            auto w = heard.lock();
            if (!w) return;
            DataSnapshot now;
            {
                // Held until the snapshot is made, so each snapshot shows the value after one
                // complete event.
                std::lock_guard lock(w->mutex);
                json data = Engine::ParseJson(event.data);
                // Data that does not parse is skipped: the copy stays as it was and the listener
                // is not called.
                if (data.is_discarded()) return;
                std::vector<std::string> at = PathKeys(event.path);
                // A patch changes only the keys it names: {"a":1,"b/c":2} at x sets x/a and x/b/c
                // and leaves the rest of x. Other events replace everything at their path.
                if (event.type == "patch" && data.is_object()) {
                    for (auto& [relative, value] : data.items()) {
                        std::vector<std::string> below = at, more = PathKeys(relative);
                        below.insert(below.end(), more.begin(), more.end());
                        Place(w->value, below, value);
                    }
                } else {
                    Place(w->value, at, std::move(data));
                }
                // Copies the whole value, so later events cannot change a snapshot the listener
                // has kept.
                now = DataSnapshotAccess::Make(LastKey(w->path), std::make_shared<const json>(w->value));
            }
            queue.Post([weak, id, now] {
                auto s = weak.lock();
                if (!s) return;
                // Looked up again on the main thread, because Unsubscribe may have run after this
                // event was posted.
                auto it = s->listeners.find(id);
                if (it != s->listeners.end() && it->second.changed) it->second.changed(now);
            });
        };
        listener.refused = [&queue, weak, id](const std::string& why) {
            queue.Post([weak, id, why] {
                auto s = weak.lock();
                if (!s) return;
                auto it = s->listeners.find(id);
                if (it == s->listeners.end()) return;
                // Moved out first because erase destroys the listener. It is called last, so the
                // handler finds the subscription already ended and may subscribe again.
                auto cancelled = std::move(it->second.cancelled);
                s->listeners.erase(it);
                if (cancelled) cancelled(why);
            });
        };
        std::unique_ptr<CloudStream> stream = cloud.link.Listen(watch->path, std::move(listener));
        if (stream) {
            // Events may come in before this line; they need only the watch, which this task keeps
            // alive, and not its place in the map.
            watch->stream = std::move(stream);
            state->watches[id] = watch;
        }
    });
    return id;
}

void CloudDatabase::Unsubscribe(SubscriptionId id) {
    // Changes already posted find no listener from here on. An unknown id, or one already ended,
    // stops here.
    if (!state_->listeners.erase(id)) return;
    // Closes the stream on the worker, behind the task that opened it, so even an immediate
    // Unsubscribe finds the watch in place.
    cloud_.worker.Post([weak = std::weak_ptr<State>(state_), id] {
        if (auto state = weak.lock()) state->watches.erase(id);
    });
}

}  // namespace Platform

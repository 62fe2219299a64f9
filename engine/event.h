#pragma once
// A multicast event. Handlers may subscribe, unsubscribe (themselves or others) or raise the event again
// while it is being raised: a raise calls the handlers present when it began that are still subscribed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // owner lets a subscriber drop all of its handlers at once (UnsubscribeOwner).
    EventToken Subscribe(Handler handler, const void* owner = nullptr) {
        EventToken token = ++lastToken_;
        entries_.push_back({token, owner, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(EventToken token) {
        for (auto& e : entries_)
            if (e.token == token) Remove(e);
        Compact();
    }
    void UnsubscribeOwner(const void* owner) {
        for (auto& e : entries_)
            if (e.owner == owner) Remove(e);
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) Remove(e);
        Compact();
    }

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) {
        size_t count = entries_.size();
        ++depth_;
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].handler) continue;
            std::shared_ptr<Handler> keep = entries_[i].handler;  // a handler may unsubscribe itself
            (*keep)(args...);
        }
        --depth_;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.handler ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        EventToken token;
        const void* owner;
        std::shared_ptr<Handler> handler;  // null once removed
    };
    void Remove(Entry& e) {
        e.handler.reset();
        dirty_ = true;
    }
    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    EventToken lastToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine

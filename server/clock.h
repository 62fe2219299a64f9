#pragma once
// The backend's only source of the time, so tests can move it.
#include <atomic>
#include <cstdint>

namespace Server {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t NowMs() const = 0;
};

class SystemClock : public Clock {
public:
    int64_t NowMs() const override;
};

// A clock that stands still until told otherwise; safe to move from another thread.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t nowMs = 0) : now_(nowMs) {}
    int64_t NowMs() const override { return now_.load(); }
    void Set(int64_t nowMs) { now_.store(nowMs); }
    void Advance(int64_t ms) { now_.fetch_add(ms); }

private:
    std::atomic<int64_t> now_;
};

}  // namespace Server

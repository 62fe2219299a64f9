#pragma once
// The order of every board: higher k1 first, then higher k2, then higher k3, then the shorter time
// (the run that reached the score sooner), then the account id in byte order. A result board keeps
// the score in k1; the cups board keeps gold, silver and bronze in k1, k2 and k3.
#include <cstdint>
#include <string>

namespace Server {

struct RankKey {
    int64_t k1 = 0, k2 = 0, k3 = 0;
    double time = 0;  // finite
    std::string uid;
};

// Whether a ranks before b.
inline bool RanksBefore(const RankKey& a, const RankKey& b) {
    if (a.k1 != b.k1) return a.k1 > b.k1;
    if (a.k2 != b.k2) return a.k2 > b.k2;
    if (a.k3 != b.k3) return a.k3 > b.k3;
    if (a.time != b.time) return a.time < b.time;
    return a.uid < b.uid;
}

inline bool SameRank(const RankKey& a, const RankKey& b) { return !RanksBefore(a, b) && !RanksBefore(b, a); }

struct BoardEntry {
    RankKey key;
    int32_t sid = 0;  // skin of the result
};

}  // namespace Server

#pragma once
// An order-statistic index of board entries: insert, erase, the place of a key and the entries at a run
// of places, each in O(log n). A treap whose nodes count their subtree; nodes live in one vector.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "server/rank_key.h"

namespace Server {

class OrderIndex {
public:
    explicit OrderIndex(uint64_t seed = 0x9E3779B97F4A7C15ull) : rng_(seed | 1) {}

    size_t Size() const { return root_ < 0 ? 0 : nodes_[root_].size; }
    // The key must not be in the index yet.
    void Insert(const BoardEntry& entry);
    // False when the key is not there.
    bool Erase(const RankKey& key);
    // How many entries rank before key (key itself need not be in the index).
    size_t CountBefore(const RankKey& key) const;
    // The entry at a 0-based place; null past the end.
    const BoardEntry* At(size_t place) const;
    // Calls visit for the entries at places begin, begin + 1, ... while they exist, at most count.
    void ForRange(size_t begin, size_t count, const std::function<void(const BoardEntry&)>& visit) const;
    void Clear();

private:
    struct Node {
        BoardEntry entry;
        int32_t left = -1, right = -1;
        uint32_t size = 1;
        uint32_t priority = 0;
    };
    uint32_t SizeOf(int32_t n) const { return n < 0 ? 0 : nodes_[n].size; }
    void Update(int32_t n) { nodes_[n].size = 1 + SizeOf(nodes_[n].left) + SizeOf(nodes_[n].right); }
    int32_t InsertAt(int32_t t, int32_t n);
    int32_t EraseAt(int32_t t, const RankKey& key, bool& erased);
    void Split(int32_t t, const RankKey& key, int32_t& left, int32_t& right);
    int32_t Merge(int32_t a, int32_t b);
    uint32_t NextPriority();

    std::vector<Node> nodes_;
    std::vector<int32_t> free_;
    int32_t root_ = -1;
    uint64_t rng_;
};

}  // namespace Server

/*
 * Keeps board entries in a treap: ordered by RanksBefore from left to right, with the higher
 * priority on top, which keeps the expected depth logarithmic. Links are indices into nodes_, with
 * -1 for none, so they survive growth of the vector. Insert and Erase restore subtree sizes on the
 * way back up, and CountBefore, At and ForRange use those sizes to skip whole subtrees.
 */
#include "server/order_index.h"

namespace Server {

// rng_ must not be 0, since the shifts would keep it there; the constructor's "| 1" sees to that.
uint32_t OrderIndex::NextPriority() {
    // xorshift64*: deterministic, so a board built twice has the same shape.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<uint32_t>((rng_ * 0x2545F4914F6CDD1Dull) >> 32);
}

void OrderIndex::Insert(const BoardEntry& entry) {
    int32_t n;
    if (!free_.empty()) {
        n = free_.back();
        free_.pop_back();
        // A reused slot still has its old links and size, so it is reset first.
        nodes_[n] = Node{};
    } else {
        n = static_cast<int32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[n].entry = entry;
    nodes_[n].priority = NextPriority();
    root_ = InsertAt(root_, n);
}

// Descends by key until n outranks the node t in priority; n then takes t's place, with t's
// subtree split around its key as children.
int32_t OrderIndex::InsertAt(int32_t t, int32_t n) {
    if (t < 0) return n;
    if (nodes_[n].priority > nodes_[t].priority) {
        Split(t, nodes_[n].entry.key, nodes_[n].left, nodes_[n].right);
        Update(n);
        return n;
    }
    if (RanksBefore(nodes_[n].entry.key, nodes_[t].entry.key)) nodes_[t].left = InsertAt(nodes_[t].left, n);
    else nodes_[t].right = InsertAt(nodes_[t].right, n);
    Update(t);
    return t;
}

// Entries ranking before key go to left, the rest to right: A, B, C split at B gives A and B, C.
// The references may point into nodes_, so no node may be added meanwhile.
void OrderIndex::Split(int32_t t, const RankKey& key, int32_t& left, int32_t& right) {
    if (t < 0) {
        left = right = -1;
        return;
    }
    if (RanksBefore(nodes_[t].entry.key, key)) {
        Split(nodes_[t].right, key, nodes_[t].right, right);
        left = t;
    } else {
        Split(nodes_[t].left, key, left, nodes_[t].left);
        right = t;
    }
    Update(t);
}

// Every entry of a must rank before every entry of b. The root with the higher priority stays on
// top.
int32_t OrderIndex::Merge(int32_t a, int32_t b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
        nodes_[a].right = Merge(nodes_[a].right, b);
        Update(a);
        return a;
    }
    nodes_[b].left = Merge(a, nodes_[b].left);
    Update(b);
    return b;
}

bool OrderIndex::Erase(const RankKey& key) {
    bool erased = false;
    root_ = EraseAt(root_, key, erased);
    return erased;
}

int32_t OrderIndex::EraseAt(int32_t t, const RankKey& key, bool& erased) {
    if (t < 0) return t;
    const RankKey& here = nodes_[t].entry.key;
    if (RanksBefore(key, here)) {
        nodes_[t].left = EraseAt(nodes_[t].left, key, erased);
    } else if (RanksBefore(here, key)) {
        nodes_[t].right = EraseAt(nodes_[t].right, key, erased);
    } else {
        int32_t merged = Merge(nodes_[t].left, nodes_[t].right);
        nodes_[t].entry = BoardEntry{};  // lets the account id go
        // The slot is kept for the next Insert; moving other nodes to close the gap would break
        // their indices.
        free_.push_back(t);
        erased = true;
        return merged;
    }
    Update(t);
    return t;
}

size_t OrderIndex::CountBefore(const RankKey& key) const {
    size_t count = 0;
    for (int32_t t = root_; t >= 0;) {
        if (RanksBefore(nodes_[t].entry.key, key)) {
            // This node and its left subtree all rank before key: with 3 nodes on the left, 4 are
            // added.
            count += SizeOf(nodes_[t].left) + 1;
            t = nodes_[t].right;
        } else {
            t = nodes_[t].left;
        }
    }
    return count;
}

// The pointer leads into nodes_, so a later Insert, Erase or Clear can invalidate it.
const BoardEntry* OrderIndex::At(size_t place) const {
    for (int32_t t = root_; t >= 0;) {
        size_t left = SizeOf(nodes_[t].left);
        if (place < left) t = nodes_[t].left;
        else if (place == left) return &nodes_[t].entry;
        else {
            // The place is now counted within the right subtree: place 5 with 3 nodes on the left
            // becomes 1.
            place -= left + 1;
            t = nodes_[t].right;
        }
    }
    return nullptr;
}

void OrderIndex::ForRange(size_t begin, size_t count, const std::function<void(const BoardEntry&)>& visit) const {
    if (count == 0 || begin >= Size()) return;
    // The path to the first place, keeping the nodes that come after it in order.
    std::vector<int32_t> after;
    for (int32_t t = root_; t >= 0;) {
        size_t left = SizeOf(nodes_[t].left);
        if (begin < left) {
            after.push_back(t);
            t = nodes_[t].left;
        } else if (begin == left) {
            after.push_back(t);
            break;
        } else {
            begin -= left + 1;
            t = nodes_[t].right;
        }
    }
    // The top of after is the next entry in order. visit must not change the index, because the
    // node's links are read after the call.
    while (count > 0 && !after.empty()) {
        int32_t t = after.back();
        after.pop_back();
        visit(nodes_[t].entry);
        --count;
        // The successors start at the leftmost node of the right subtree, which is pushed last and
        // so comes off first.
        for (int32_t c = nodes_[t].right; c >= 0; c = nodes_[c].left) after.push_back(c);
    }
}

// rng_ is not reset, so entries inserted afterwards continue the priority sequence.
void OrderIndex::Clear() {
    nodes_.clear();
    free_.clear();
    root_ = -1;
}

}  // namespace Server

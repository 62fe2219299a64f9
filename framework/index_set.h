#pragma once
// A set of small indices that finds its lowest member in a few word steps: one bit per index, and above
// them one bit per non-empty word, level by level up to a single word (three levels hold 262,144 indices).
// Insert, Erase and Lowest cost one word operation per level, whatever the number of members.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Framework {

class IndexSet {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    void Insert(size_t index);
    void Erase(size_t index);
    bool Contains(size_t index) const;
    // The smallest member; npos when the set is empty.
    size_t Lowest() const;
    bool Empty() const { return Lowest() == npos; }
    void Clear();
    // Removes index (if it is a member) and moves every member above it down by one.
    void EraseAndShiftDown(size_t index);

private:
    void Reserve(size_t index);
    void RebuildUpperLevels();

    std::vector<std::vector<uint64_t>> levels_;  // [0]: one bit per index; the last has one word
};

}  // namespace Framework

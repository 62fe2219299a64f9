/*
 * Maintains a hierarchy of bit words in which a set bit above means the word below it is not
 * empty. Insert and Erase carry a change upwards only while a word switches between empty and
 * non-empty, and Lowest walks down from the top. Growing and shifting edit level 0 directly and
 * then rebuild the rest.
 */
#include "framework/index_set.h"

#include <algorithm>
#include <bit>

namespace Framework {
namespace {
constexpr size_t kBits = 64;
constexpr uint64_t Bit(size_t i) {
    return uint64_t{1} << (i % kBits);
}
}  // namespace

void IndexSet::Reserve(size_t index) {
    size_t words = index / kBits + 1;
    if (!levels_.empty() && levels_[0].size() >= words) return;
    levels_.resize(1);
    // At least doubles, so inserting rising indices seldom triggers a rebuild.
    levels_[0].resize(std::max(words, levels_[0].size() * 2));
    RebuildUpperLevels();
}

void IndexSet::RebuildUpperLevels() {
    levels_.resize(1);
    while (levels_.back().size() > 1) {
        const std::vector<uint64_t>& below = levels_.back();
        std::vector<uint64_t> above((below.size() + kBits - 1) / kBits);
        for (size_t w = 0; w < below.size(); ++w)
            if (below[w]) above[w / kBits] |= Bit(w);
        levels_.push_back(std::move(above));
    }
}

void IndexSet::Insert(size_t index) {
    Reserve(index);
    for (auto& level : levels_) {
        uint64_t& word = level[index / kBits];
        bool wasEmpty = word == 0;
        word |= Bit(index);
        // A word that already had members is already marked in every level above.
        if (!wasEmpty) return;
        index /= kBits;
    }
}

void IndexSet::Erase(size_t index) {
    // Also keeps an index beyond the allocated words from being used below.
    if (!Contains(index)) return;
    for (auto& level : levels_) {
        uint64_t& word = level[index / kBits];
        word &= ~Bit(index);
        if (word) return;
        index /= kBits;
    }
}

bool IndexSet::Contains(size_t index) const {
    return !levels_.empty() && index / kBits < levels_[0].size() && (levels_[0][index / kBits] & Bit(index));
}

size_t IndexSet::Lowest() const {
    if (levels_.empty() || levels_.back()[0] == 0) return npos;
    size_t index = 0;
    // Each level's lowest bit selects the word to read in the next: for a lone member 130, bit 2
    // on top leads to word 2, whose bit 2 gives 2 * 64 + 2 = 130.
    for (size_t l = levels_.size(); l-- > 0;) index = index * kBits + std::countr_zero(levels_[l][index]);
    return index;
}

void IndexSet::Clear() {
    for (auto& level : levels_) std::fill(level.begin(), level.end(), 0);
}

void IndexSet::EraseAndShiftDown(size_t index) {
    if (levels_.empty() || index / kBits >= levels_[0].size()) return;
    std::vector<uint64_t>& words = levels_[0];
    size_t w = index / kBits, b = index % kBits;
    uint64_t below = words[w] & (Bit(b) - 1);
    // Erasing 2 from {1, 2, 5} keeps 1 and brings 5 down to 4. Bit 63 has nothing above it, and a
    // shift by 64 would be undefined.
    uint64_t above = b + 1 < kBits ? (words[w] >> (b + 1)) << b : 0;
    words[w] = below | above;
    for (size_t j = w; j + 1 < words.size(); ++j) {
        // The next word's lowest bit crosses over, so member 64 becomes 63.
        words[j] |= (words[j + 1] & 1) << (kBits - 1);
        words[j + 1] >>= 1;
    }
    RebuildUpperLevels();
}

}  // namespace Framework

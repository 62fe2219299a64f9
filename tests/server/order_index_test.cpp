// The order-statistic index against a sorted list, through inserts and erases in random order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "server/order_index.h"

namespace {

using Server::BoardEntry;
using Server::OrderIndex;
using Server::RankKey;
using Server::RanksBefore;

// The sorted vector is the slow but plain reference: each insert and erase is made in both, and
// places, counts and runs are then compared. The fixed seed makes every run take the same steps.
TEST(OrderIndexTest, PlacesAndRunsMatchASortedList) {
    std::mt19937 rng(3);
    OrderIndex index;
    std::vector<RankKey> sorted;
    auto less = [](const RankKey& a, const RankKey& b) { return RanksBefore(a, b); };
    for (int step = 0; step < 20000; ++step) {
        // About a third of the steps erase and the rest insert, so the index keeps growing while
        // it is being thinned.
        bool erase = !sorted.empty() && rng() % 3 == 0;
        if (erase) {
            // A copy, because the key is used again after its element has left the vector.
            RankKey key = sorted[rng() % sorted.size()];
            ASSERT_TRUE(index.Erase(key));
            sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), key, less));
            ASSERT_FALSE(index.Erase(key)) << "erased twice";
        } else {
            // 20 * 3 combinations over thousands of keys give many ties, which the uid settles.
            // The step number makes each uid unique, so lower_bound above finds exactly the key to
            // erase.
            RankKey key{static_cast<int64_t>(rng() % 20), 0, 0, static_cast<double>(rng() % 3), "u" + std::to_string(step)};
            index.Insert(BoardEntry{key, step});
            sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), key, less), key);
        }
        ASSERT_EQ(index.Size(), sorted.size());
        if (step % 500 != 0 || sorted.empty()) continue;
        // Strides of 1 to 7 keep the check cheap and still reach all parts of the index. At and
        // CountBefore must be inverses of each other.
        for (size_t place = 0; place < sorted.size(); place += 1 + rng() % 7) {
            ASSERT_EQ(index.At(place)->key.uid, sorted[place].uid);
            ASSERT_EQ(index.CountBefore(sorted[place]), place);
        }
        size_t begin = rng() % sorted.size();
        std::vector<std::string> run;
        index.ForRange(begin, 13, [&](const BoardEntry& e) { run.push_back(e.key.uid); });
        // A run that starts fewer than 13 places from the end is cut short there.
        ASSERT_EQ(run.size(), std::min<size_t>(13, sorted.size() - begin));
        for (size_t i = 0; i < run.size(); ++i) ASSERT_EQ(run[i], sorted[begin + i].uid);
    }
    EXPECT_EQ(index.At(sorted.size()), nullptr);
    // A key that is not there counts the keys before the place it would take.
    RankKey absent{10, 0, 0, 1.5, "zz"};
    EXPECT_EQ(index.CountBefore(absent),
              static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), absent, less) - sorted.begin()));
}

}  // namespace

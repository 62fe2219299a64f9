/*
 * Checks a set of indices in two ways: by hand at values on and beside powers of 64, and against a
 * std::set that receives the same random changes. LowestOf puts the model's smallest member in the
 * form Lowest() uses, npos for an empty set, so the two can be compared directly. The generator
 * has a constant seed, so a failing range and step come up again on the next run.
 */
#include "framework/index_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using Framework::IndexSet;

namespace {

size_t LowestOf(const std::set<size_t>& s) {
    return s.empty() ? IndexSet::npos : *s.begin();
}

TEST(IndexSetTest, LowestAcrossWordAndLevelBoundaries) {
    IndexSet set;
    EXPECT_EQ(set.Lowest(), IndexSet::npos);
    EXPECT_TRUE(set.Empty());
    const size_t edges[] = {300000, 262144, 262143, 4096, 4095, 64, 63, 1, 0};
    for (size_t i : edges) {
        set.Insert(i);
        EXPECT_EQ(set.Lowest(), i) << "each edge is below the ones before it";
    }
    // 63 is already a member, so this insert must change nothing; the single Erase(63) below has
    // to remove it.
    set.Insert(63);
    for (size_t i = 0; i + 1 < std::size(edges); ++i) {
        // Walks up from the smallest: i = 0 erases edges[8] = 0 and expects edges[7] = 1, while i
        // = 7 erases 262144 and expects 300000, which is left for the erase after the loop.
        size_t lowest = edges[std::size(edges) - 1 - i];
        EXPECT_TRUE(set.Contains(lowest));
        set.Erase(lowest);
        EXPECT_FALSE(set.Contains(lowest));
        EXPECT_EQ(set.Lowest(), edges[std::size(edges) - 2 - i]);
    }
    set.Erase(300000);
    set.Erase(5);         // not a member
    set.Erase(10000000);  // beyond anything held
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains(10000000));
}

TEST(IndexSetTest, AgreesWithAnOrderedSetOverRandomChanges) {
    std::mt19937 random(7);
    for (size_t range : {size_t{50}, size_t{5000}, size_t{70000}}) {
        IndexSet set;
        std::set<size_t> model;
        std::uniform_int_distribution<size_t> pick(0, range - 1);
        for (int step = 0; step < 4000; ++step) {
            size_t i = pick(random);
            switch (random() % 7) {
                case 0:
                case 1:
                case 2:
                    set.Insert(i);
                    model.insert(i);
                    break;
                case 3:
                case 4:
                    set.Erase(i);
                    model.erase(i);
                    break;
                case 5:
                    if (size_t low = LowestOf(model); low != IndexSet::npos) {
                        set.Erase(low);
                        model.erase(low);
                    }
                    break;
                default: {
                    set.EraseAndShiftDown(i);
                    std::set<size_t> shifted;
                    // The model drops i and moves each larger member down by one: {2, 5, 9} with i
                    // = 5 becomes {2, 8}.
                    for (size_t m : model)
                        if (m != i) shifted.insert(m > i ? m - 1 : m);
                    model = std::move(shifted);
                }
            }
            ASSERT_EQ(set.Lowest(), LowestOf(model)) << "range " << range << " step " << step;
            ASSERT_EQ(set.Contains(i), model.count(i) == 1) << "range " << range << " step " << step;
        }
        for (size_t m : model) ASSERT_TRUE(set.Contains(m)) << m;
        set.Clear();
        EXPECT_TRUE(set.Empty());
    }
}

}  // namespace

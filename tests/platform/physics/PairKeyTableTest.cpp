#include <gtest/gtest.h>

#include <cstdint>

#include "platform/physics/PairKeyTable.h"

namespace platform {
namespace {

uint64_t Key(uint32_t lo, uint32_t hi) {
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Keys as the physics makes them (two body ids), many more than the first table holds:
// every one is found with its index after the table grew, none that was not put in, and
// none once it is cleared.
TEST(PairKeyTableTest, FindsEveryKeyAcrossGrowthAndNoneAfterClear) {
    PairKeyTable table;
    EXPECT_EQ(table.Find(Key(1, 2)), PairKeyTable::kNone) << "an empty table";
    uint32_t index = 0;
    for (uint32_t lo = 1; lo <= 40; ++lo)
        for (uint32_t hi = lo + 1; hi <= lo + 50; ++hi)
            table.Insert(Key(lo, hi), index++);
    EXPECT_EQ(table.size(), 2000u);
    index = 0;
    for (uint32_t lo = 1; lo <= 40; ++lo)
        for (uint32_t hi = lo + 1; hi <= lo + 50; ++hi)
            ASSERT_EQ(table.Find(Key(lo, hi)), index++) << lo << "-" << hi;
    EXPECT_EQ(table.Find(Key(2, 1)), PairKeyTable::kNone) << "the ids the other way round";
    EXPECT_EQ(table.Find(Key(1, 52)), PairKeyTable::kNone);
    EXPECT_EQ(table.Find(Key(0, 0)), PairKeyTable::kNone);

    table.Clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.Find(Key(1, 2)), PairKeyTable::kNone);
    table.Insert(Key(1, 2), 7);
    EXPECT_EQ(table.Find(Key(1, 2)), 7u);
}

}  // namespace
}  // namespace platform

/*
 * Checks that the indexer adds an empty inner dictionary for a new first key, so d[2] raises the
 * size to 2, while ContainsKey adds nothing.
 */
#include "framework/common/MultiKeyDictionary.h"

#include <gtest/gtest.h>

#include <string>

using LumBasic::Common::MultiKeyDictionary;

TEST(MultiKeyDictionary, IndexerCreatesInnerDictionaryContainsKeyDoesNot) {
    MultiKeyDictionary<int, std::string, double> d;
    EXPECT_FALSE(d.ContainsKey(1, "x"));
    EXPECT_EQ(d.count(1), 0u);
    d[1]["x"] = 2.5;
    EXPECT_TRUE(d.ContainsKey(1, "x"));
    EXPECT_FALSE(d.ContainsKey(1, "y"));
    EXPECT_TRUE(d[2].empty());
    EXPECT_EQ(d.size(), 2u);
    EXPECT_DOUBLE_EQ(d[1]["x"], 2.5);
}

/*
 * Checks that PoolManager keeps one ObjectPool per key, passes the key to creator and destroyer,
 * and makes no pool without a creator.
 */
#include "framework/common/PoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using LumBasic::Common::PoolManager;

TEST(PoolManager, NewKeyWithoutCreatorYieldsEmptyAndMakesNoPool) {
    PoolManager<std::string, int> m(nullptr, nullptr);
    EXPECT_EQ(m.Get("a"), 0);
    EXPECT_FALSE(m.HasPool("a"));
    int got = -1;
    m.GetAsync("a", [&](int v) { got = v; });
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(m.HasPool("a"));
}

TEST(PoolManager, PoolsPerKeyPassTheKeyAndTakeTheLimitCurrentAtCreation) {
    std::vector<std::pair<std::string, int>> destroyed;
    PoolManager<std::string, int> m(
        [](const std::string& key, auto done) { done(static_cast<int>(key.size())); },
        [&](const std::string& key, int v) { destroyed.emplace_back(key, v); });
    // The creator returns the key's length, hence 3. This call also makes the "abc" pool, before
    // any limit is set.
    EXPECT_EQ(m.Get("abc"), 3);
    m.SetMaxLimit(1);
    m.Add("b", 10);
    m.Add("b", 11);  // over the limit of the pool made after SetMaxLimit
    m.Add("abc", 20);
    m.Add("abc", 21);  // "abc" was made with no limit
    EXPECT_EQ(destroyed, (std::vector<std::pair<std::string, int>>{{"b", 11}}));
    // Taking 20 out leaves 21 as the only object for ClearAll to destroy.
    EXPECT_EQ(m.Get("abc"), 20);

    m.Clear("b");
    EXPECT_FALSE(m.HasPool("b"));
    // 10 was within the limit of 1, so it stayed pooled until this Clear.
    EXPECT_EQ(destroyed.back(), (std::pair<std::string, int>{"b", 10}));
    m.ClearAll();
    EXPECT_FALSE(m.HasPool("abc"));
    EXPECT_EQ(destroyed.back(), (std::pair<std::string, int>{"abc", 21}));
}

/*
 * Checks how ObjectPool stores, reuses, creates and destroys objects, with ints standing for them
 * so each can be traced by value. The creator hands its object to a callback, so creation may
 * finish at once or later.
 */
#include "framework/common/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using LumBasic::Common::ObjectPool;

namespace {

struct Recorder {
    int made = 0;
    std::vector<int> destroyed;
    ObjectPool<int> Pool() {
        // Created objects are numbered from 100, which keeps them apart from the small values the
        // tests add.
        return ObjectPool<int>([this](auto done) { done(100 + made++); },
                               [this](int v) { destroyed.push_back(v); });
    }
};

}  // namespace

TEST(ObjectPool, LimitKeepsTwoAndDestroysTheThird) {
    Recorder r;
    auto pool = r.Pool();
    pool.SetMaxLimit(2);
    pool.Add(1);
    pool.Add(2);
    pool.Add(3);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(r.destroyed, std::vector<int>{3});
    pool.Clear();
    // 3 was destroyed on arrival because the pool was full; Clear then destroys the rest, oldest
    // first.
    EXPECT_EQ(r.destroyed, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPool, GetReusesOldestFirstThenCreatesWithoutQueueing) {
    Recorder r;
    auto pool = r.Pool();
    pool.Add(7);
    pool.Add(8);
    EXPECT_EQ(pool.Get(), 7);
    EXPECT_EQ(pool.Get(), 8);
    EXPECT_EQ(pool.Get(), 100);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(r.made, 1);
}

TEST(ObjectPool, AsynchronousCreatorYieldsEmptyFromGetAndDeliversThroughGetAsync) {
    std::function<void(int)> pending;
    ObjectPool<int> pool([&](auto done) { pending = done; }, nullptr);
    // The creator has only stored its callback, so Get cannot wait and returns int's empty value.
    EXPECT_EQ(pool.Get(), 0);
    int got = -1;
    pool.GetAsync([&](int v) { got = v; });
    ASSERT_TRUE(pending);
    EXPECT_EQ(got, -1);
    pending(42);
    EXPECT_EQ(got, 42);

    // Without a creator the callback still runs, with the empty value.
    ObjectPool<int> none(nullptr, nullptr);
    none.GetAsync([&](int v) { got = v; });
    EXPECT_EQ(got, 0);
    pool.Add(5);
    pool.GetAsync([&](int v) { got = v; });
    EXPECT_EQ(got, 5);
}

TEST(ObjectPool, HoldsMoveOnlyObjects) {
    ObjectPool<std::unique_ptr<int>> pool([](auto done) { done(std::make_unique<int>(3)); },
                                          nullptr);
    auto p = pool.Get();
    ASSERT_TRUE(p);
    int* raw = p.get();
    pool.Add(std::move(p));
    // The same address shows that the object was moved through the pool, not made anew.
    EXPECT_EQ(pool.Get().get(), raw);
}

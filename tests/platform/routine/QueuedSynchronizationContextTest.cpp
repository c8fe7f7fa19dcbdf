#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/routine/QueuedSynchronizationContext.h"

using platform::QueuedSynchronizationContext;

namespace {

// Work from several threads at once reaches the owner whole, each thread's in its order, and
// runs on the owner only when it drains.
TEST(QueuedSynchronizationContext, WorkFromOtherThreadsRunsOnTheOwnerInEachPostersOrder) {
    QueuedSynchronizationContext context;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> got(kThreads);
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                auto record = [&, t, i] {
                    got[t].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                };
                // Both ways of posting share the one queue.
                if (i % 2)
                    context.Post(record);
                else
                    context.Post([record](const std::any&) { record(); }, {});
            }
        });
    }
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(context.pending(), size_t{kThreads * kEach});
    EXPECT_TRUE(ranOn.empty());
    context.Update();
    EXPECT_EQ(context.pending(), 0u);
    ASSERT_EQ(ranOn.size(), size_t{kThreads * kEach});
    for (const auto& id : ranOn)
        EXPECT_EQ(id, context.ownerThreadId());
    std::vector<int> inOrder(kEach);
    for (int i = 0; i < kEach; ++i)
        inOrder[i] = i;
    for (const auto& one : got)
        EXPECT_EQ(one, inOrder);
}

TEST(QueuedSynchronizationContext, OwnerRunsAtOnceAndWaitWakesOnAPostFromElsewhere) {
    QueuedSynchronizationContext context;
    std::vector<int> order;
    context.Post([&](const std::any& state) { order.push_back(std::any_cast<int>(state)); }, 1);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_FALSE(context.Wait(std::chrono::microseconds(0)));

    std::thread poster([&] {
        context.Post([&] {
            order.push_back(2);
            // Work posted while the queue drains runs in the same drain.
            std::thread([&] { context.Post([&] { order.push_back(3); }); }).join();
        });
    });
    // Long enough that only a missed wake-up ends it by time-out.
    EXPECT_TRUE(context.Wait(std::chrono::seconds(30)));
    poster.join();
    EXPECT_EQ(order, std::vector<int>{1});
    context.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace

/*
 * Checks ObjectPoolFactroy, which spawns and recycles objects through subscribed handlers, and
 * MonoSingletion, which finds or creates one component per type. The pool lists everything it has
 * spawned, and a handler decides whether a listed object may be used again. The singleton tests
 * follow the static IsOnDestroy flag and destruction at the end of a frame.
 */
#include <thread>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/common/MonoSingletion.h"
#include "framework/common/ObjectPoolFactroy.h"
#include "platform/core/GameObject.h"

namespace {
using LumBasic::Common::MonoSingletion;
using LumBasic::Common::ObjectPoolFactroy;

struct Item {
    int id = 0;
    bool busy = true;
};

TEST(ObjectPoolFactroyTest, ReusesOnlyWhatTheOwnerReleases) {
    ObjectPoolFactroy<Item*> pool;
    // Owns the items; the pool lists plain pointers. Growth of the vector moves the unique_ptrs
    // but not the items, so those pointers stay valid.
    std::vector<std::unique_ptr<Item>> made;
    int cycled = 0;
    pool.OnSpawning.Add([&] {
        made.push_back(std::make_unique<Item>(Item{static_cast<int>(made.size()), true}));
        return made.back().get();
    });
    // An item is offered again only when its owner has cleared busy. The cycle handler below sets
    // it once more, or the next spawn would hand out the same item twice.
    pool.OnIfSpawn.Add([](Item* i) { return !i->busy; });
    pool.OnCycleSpawning.Add([&](Item* i) {
        i->busy = true;
        ++cycled;
    });

    Item* a = pool.SpawnObject();
    Item* b = pool.SpawnObject();
    EXPECT_NE(a, b);
    // Newly made items do not go through the cycle handler.
    EXPECT_EQ(cycled, 0);
    a->busy = false;
    EXPECT_EQ(pool.SpawnObject(), a);
    EXPECT_EQ(cycled, 1);
    EXPECT_EQ(pool.GetPool().size(), 2u);
}

TEST(ObjectPoolFactroyTest, WithoutReuseHandlerEveryObjectIsNew) {
    ObjectPoolFactroy<int> pool;
    int next = 0;
    pool.OnSpawning.Add([&] { return ++next; });
    EXPECT_EQ(pool.SpawnObject(), 1);
    EXPECT_EQ(pool.SpawnObject(), 2);
    ObjectPoolFactroy<int> bare;
    EXPECT_EQ(bare.SpawnObject(), 0);  // no maker: the empty value, still listed
    EXPECT_EQ(bare.Pools.size(), 1u);
}

TEST(ObjectPoolFactroyTest, RemoveAndClear) {
    ObjectPoolFactroy<int> pool;
    int next = 0;
    pool.OnSpawning.Add([&] { return ++next; });
    std::vector<int> removed;
    size_t clearedCount = 0;
    pool.OnRemoveing.Add([&](int v) { removed.push_back(v); });
    pool.OnClearAll.Add([&](std::vector<int>& all) { clearedCount = all.size(); });
    pool.SpawnObject();
    pool.SpawnObject();
    pool.RemoveObject(2);
    pool.RemoveObject(7);  // never spawned: no event
    EXPECT_EQ(removed, std::vector<int>{2});
    EXPECT_EQ(pool.Pools.size(), 2u);  // a removed object stays listed
    pool.ClearPools();
    EXPECT_EQ(clearedCount, 2u);
    EXPECT_TRUE(pool.Pools.empty());
}

// Four threads add 200 handlers each, so one removal must make 800 calls; a subscription lost to a
// race would lower the count.
TEST(ObjectPoolFactroyTest, ConcurrentSubscribersAreAllKept) {
    ObjectPoolFactroy<int> pool;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                pool.OnRemoveing.Add([&](int) { ++calls; });
        });
    for (auto& th : threads)
        th.join();
    // With no maker this lists the empty value 0, which RemoveObject(0) needs to find before it
    // raises the event.
    pool.SpawnObject();
    pool.RemoveObject(0);
    EXPECT_EQ(calls.load(), 800);
}

struct Registry : MonoSingletion<Registry> {
    void Init() override { ++inits; }
    int inits = 0;
};

class MonoSingletionTest : public rondafel_test::FrameworkTest {
protected:
    // The flag is static and stays true once a Registry was destroyed, which would make Instance
    // return null in the next test.
    MonoSingletionTest() { Registry::IsOnDestroy = false; }
};

// A component already in the scene is adopted as it is; Init runs only on one that Instance
// creates itself.
TEST_F(MonoSingletionTest, PlacedComponentIsUsedWithoutInit) {
    auto* placed = platform::GameObject::Create("Services")->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
}

TEST_F(MonoSingletionTest, CreatedOnceOnItsOwnObject) {
    Registry* r = Registry::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject()->name(), "Registry");
    EXPECT_EQ(Registry::Instance(), r);
    EXPECT_EQ(r->inits, 1);
}

TEST_F(MonoSingletionTest, NoneAfterDestructionUntilANewOneIsMade) {
    platform::Destroy(Registry::Instance()->gameObject());
    // Destruction takes effect at the end of the frame, and that is what sets the flag.
    Frame();
    EXPECT_TRUE(Registry::IsOnDestroy);
    EXPECT_EQ(Registry::Instance(), nullptr);
    // Adding a component by hand ends the refusal, and Instance returns it.
    auto* fresh = platform::GameObject::Create("Again")->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), fresh);
}

// The old object is still waiting for the end of the frame when its replacement is made. Its late
// destruction must not set the flag or clear the new instance.
TEST_F(MonoSingletionTest, ReplacementMadeBeforeTheFrameEndsSurvives) {
    platform::Destroy(Registry::Instance()->gameObject());
    Registry* replacement = Registry::Instance();  // the old one reads destroyed already
    Frame();
    EXPECT_EQ(Registry::Instance(), replacement);
}

}  // namespace

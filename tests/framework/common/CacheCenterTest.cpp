/*
 * Queues waits, direct loads and background loads in a cache center and checks when each is stored
 * and announced. The constructor hooks both completion events into one list, so a test can compare
 * the exact order of entry keys and the final "all". Entries are added first, StartDown begins the
 * queue, and repeated OnUpdate calls carry it forward. Further tests cover duplicate keys, failed
 * loads and clearing during and after a load.
 */
#include <string>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/TempContent.h"
#include "framework/common/CacheAsset.h"
#include "framework/common/CacheAssetAsync.h"
#include "framework/common/CacheCenter.h"
#include "framework/common/CacheWait.h"

namespace {
using namespace LumBasic::Common;

class CacheCenterTest : public rondafel_test::FrameworkTest {
protected:
    CacheCenterTest() {
        content.Write("cache/a.txt", "alpha");
        content.Write("cache/b.txt", "beta");
        cc.OnDownOver.Add([this] { events.push_back("all"); });
        cc.OnCacheDownOver.Add([this](CacheBase* c) { events.push_back(c->Key()); });
    }
    // One frame with the owner's pump in it.
    void Pump() {
        // The frame runs first so that a background load can finish before the center looks at it.
        Frame();
        cc.OnUpdate();
    }
    // Gives an empty string when the key is absent, the entry has no asset or the asset is not
    // text.
    std::string Text(const std::string& key) const {
        auto* entry = cc.Get(key);
        auto* text = entry ? dynamic_cast<platform::TextAsset*>(entry->asset()) : nullptr;
        return text ? text->text : "";
    }

    rondafel_test::TempContent content;
    platform::AssetGroup group{"cache-test"};
    CacheCenter cc;
    std::vector<std::string> events;
};

// With nothing queued, the end is announced inside StartDown, without an update.
TEST_F(CacheCenterTest, EmptyQueueIsOverAtOnce) {
    cc.StartDown();
    EXPECT_EQ(events, std::vector<std::string>{"all"});
    EXPECT_TRUE(cc.HaveData());
}

TEST_F(CacheCenterTest, WaitThenAssetOneEntryPerUpdate) {
    // The wait uses up three updates. The third announces "pause" and starts "a", which is stored
    // and announced by the fourth together with "all".
    cc.AddReadyCache(std::make_shared<CacheWait>("pause", 3));
    cc.AddReadyCache(std::make_shared<CacheAsset>("a", "cache/a", group));
    cc.StartDown();
    Pump();
    Pump();
    EXPECT_TRUE(events.empty());
    Pump();
    EXPECT_EQ(events, std::vector<std::string>{"pause"});
    EXPECT_EQ(cc.Get("a"), nullptr);  // started, not yet stored
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "a", "all"}));
    EXPECT_EQ(Text("a"), "alpha");
}

TEST_F(CacheCenterTest, AsyncEntryAndMissingAsset) {
    cc.AddReadyCache(std::make_shared<CacheAssetAsync>("b", "cache/b", group));
    cc.AddReadyCache(std::make_shared<CacheAsset>("lost", "cache/none", group));
    // Even a wait of 0 takes an update of its own, hence the last Pump.
    cc.AddReadyCache(std::make_shared<CacheWait>("after", 0));
    cc.StartDown();
    cc.OnUpdate();  // the background load is not finished within its own frame
    EXPECT_TRUE(events.empty());
    Pump();
    EXPECT_EQ(Text("b"), "beta");
    Pump();
    ASSERT_NE(cc.Get("lost"), nullptr);  // stored with its error, and loading goes on
    EXPECT_EQ(cc.Get("lost")->Error(), "no asset");
    EXPECT_EQ(Logged("[sys]no asset:lost"), 1);
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"b", "lost", "after", "all"}));
}

TEST_F(CacheCenterTest, SecondStartAndDuplicateKeysAreReported) {
    cc.AddReadyCache(std::make_shared<CacheAsset>("k", "cache/a", group));
    // Both entries load; the second one is logged as a duplicate but replaces the first, so the
    // text read back is "beta".
    cc.AddReadyCache(std::make_shared<CacheAsset>("k", "cache/b", group));
    cc.StartDown();
    cc.StartDown();
    EXPECT_EQ(Logged("[sys]CacheCenter Have Data"), 1);
    Pump();
    Pump();
    EXPECT_EQ(Logged("[sys]CacheCenter Have Data:k"), 1);
    EXPECT_EQ(Text("k"), "beta");
}

TEST_F(CacheCenterTest, ClearUnloadsAndStartsAfresh) {
    cc.AddReadyCache(std::make_shared<CacheAsset>("a", "cache/a", group));
    cc.StartDown();
    Pump();
    platform::Asset* loaded = cc.Get("a")->asset();
    ASSERT_NE(loaded, nullptr);
    platform::Ref<platform::Asset> held(loaded);
    bool over = false;
    // The callback must run before Clear returns, as the flag is checked on the next line.
    cc.Clear([&] { over = true; });
    EXPECT_TRUE(over);
    EXPECT_FALSE(held);  // released from the group
    EXPECT_FALSE(cc.HaveData());
    EXPECT_EQ(cc.Get("a"), nullptr);

    // Drops the first round's events so that the comparison below covers only the second.
    events.clear();
    cc.AddReadyCache(std::make_shared<CacheAsset>("b", "cache/b", group));
    cc.StartDown();
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"b", "all"}));
    EXPECT_EQ(Text("b"), "beta");
}

TEST_F(CacheCenterTest, EntryLoadingDuringClearIsStillAnnounced) {
    cc.AddReadyCache(std::make_shared<CacheAssetAsync>("b", "cache/b", group));
    cc.StartDown();
    // Clear arrives while "b" is still loading. The entry stays in the queue, and later gets
    // stored and announced without an asset.
    cc.Clear([] {});
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"b", "all"}));
    EXPECT_NE(cc.Get("b"), nullptr);
    EXPECT_EQ(cc.Get("b")->asset(), nullptr);  // its asset was released with the rest
}

}  // namespace

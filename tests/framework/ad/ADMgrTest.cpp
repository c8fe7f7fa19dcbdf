/*
 * Checks the rules that ad managers share whatever the network: which network numbers give a
 * manager, how units are created, updated and dropped, and how results cross threads. FakeMgr
 * hands out FakeUnits that count their callbacks, so the life-cycle tests need no network.
 * SendResult delivers at once on the main thread; from another thread the result waits in a queue
 * that the manager's OnUpdate drains. The tests join their threads before looking at the outcome,
 * which keeps the order of events fixed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "framework/ad/ADMgr.h"
#include "framework/ad/MSynchronizationContext.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "framework/ad/AdFixture.h"

namespace {

using namespace LumBasic::AD;

// Kept outside the unit so that the counts can still be read after the manager has destroyed it.
struct Calls {
    int load = 0, update = 0, unload = 0;
};

class FakeUnit : public ADRewardedVideo {
public:
    explicit FakeUnit(Calls& c) : calls(c) {}
    bool CanPlay() const override { return false; }
    std::string Id() const override { return "fake"; }
    void OnLoad() override { ++calls.load; }
    void OnUpdate() override { ++calls.update; }
    void OnUnLoad() override { ++calls.unload; }
    void Play() override {}
    Calls& calls;
};

class FakeMgr : public ADMgr {
public:
    ADType GetADType(const std::string&) override { return ADType::RewardedVideo; }
    const char* NetworkName() const override { return "fake"; }
    // Sized once because FakeUnit keeps a reference to its element, and growing the vector would
    // leave those references dangling. One manager can therefore make at most 8 units.
    std::vector<Calls> calls = std::vector<Calls>(8);
    bool refuse = false;
    size_t made = 0;

protected:
    std::unique_ptr<ADRewardedVideo> OnCreatRewardedVideo(const std::string&) override {
        // Returns before made is raised, so a refused request uses up no element of calls.
        if (refuse) return nullptr;
        return std::make_unique<FakeUnit>(calls[made++]);
    }
    std::unique_ptr<ADInterstitialVideo> OnCreatInterstitialVideo(const std::string&) override { return nullptr; }
    std::unique_ptr<ADInterstitial> OnCreatInterstitial(const std::string&) override { return nullptr; }
    std::unique_ptr<ADAppWall> OnCreatAppWall(const std::string&) override { return nullptr; }
    std::unique_ptr<ADNative> OnCreatNative(const std::string&) override { return nullptr; }
    std::unique_ptr<ADBanner> OnCreatBanner(const std::string&) override { return nullptr; }
};

class ADMgrTest : public adtest::AdFixture {};

TEST_F(ADMgrTest, ManagersByNetworkNumber) {
    EXPECT_NE(dynamic_cast<ADMgr_ADMOB*>(ADMgr::Creat(0).get()), nullptr);
    auto mintegral = ADMgr::Creat(2);
    ASSERT_NE(dynamic_cast<ADMgr_Mintegral*>(mintegral.get()), nullptr);
    EXPECT_TRUE(mintegral->adItems.empty());
    EXPECT_EQ(mintegral->GetADType("m-aw1"), ADType::AppWall) << "initialised: the unit list is read";
    // Number 1 has a name, as the next check shows, yet Creat gives no manager for it.
    for (int type : {1, 3, -1, 1000}) EXPECT_EQ(ADMgr::Creat(type), nullptr) << type;
    EXPECT_EQ(ADMgr::ManagerName(1), "ADMgr_AudienceNetwork");
}

TEST_F(ADMgrTest, CreationHookAndUnloading) {
    FakeMgr mgr;
    mgr.OnInit();
    mgr.refuse = true;
    EXPECT_EQ(mgr.CreatRewardedVideo("x"), nullptr);
    EXPECT_TRUE(mgr.adItems.empty());
    mgr.refuse = false;
    ADRewardedVideo* a = mgr.CreatRewardedVideo("a");
    mgr.CreatRewardedVideo("b");
    mgr.CreatRewardedVideo("c");
    ASSERT_EQ(mgr.adItems.size(), 3u);
    EXPECT_EQ(mgr.calls[0].load, 1);
    EXPECT_EQ(mgr.made, 3u);

    // The unit a sits first in adItems. Once the pass removes it, b takes index 0, and a loop that
    // stepped on regardless would skip b.
    a->Unload();
    mgr.OnUpdate();
    EXPECT_EQ(mgr.calls[0].unload, 1);
    EXPECT_EQ(mgr.calls[0].update, 0) << "no update in the pass that unloads it";
    EXPECT_EQ(mgr.calls[1].update, 1) << "the unit that moved into its place is still updated";
    EXPECT_EQ(mgr.calls[2].update, 1);
    EXPECT_EQ(mgr.adItems.size(), 2u);
    mgr.OnUpdate();
    EXPECT_EQ(mgr.calls[0].unload, 1);

    mgr.Clear();
    EXPECT_EQ(mgr.adItems.size(), 2u) << "Clear only marks";
    mgr.OnUpdate();
    EXPECT_TRUE(mgr.adItems.empty());
    EXPECT_EQ(mgr.calls[1].unload, 1);
    EXPECT_EQ(mgr.calls[2].unload, 1);
}

TEST_F(ADMgrTest, ResultsReachTheListenerOnTheMainThread) {
    FakeMgr mgr;
    mgr.OnInit();
    ADRewardedVideo* unit = mgr.CreatRewardedVideo("a");
    std::vector<ADBase::Result> got;
    unit->OnResult = Recorder<>(got);

    unit->SendResult(ADBase::Result::Success);
    ASSERT_EQ(got.size(), 1u) << "raised on the main thread: delivered before SendResult returns";

    // Both results are posted by the time join returns, so the unchanged size below shows that
    // they are waiting, not late.
    std::thread([&] {
        unit->SendResult(ADBase::Result::Fail);
        unit->SendResult(ADBase::Result::Success);
    }).join();
    EXPECT_EQ(got.size(), 1u);
    mgr.OnUpdate();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], ADBase::Result::Fail) << "in the order posted";
    EXPECT_EQ(got[2], ADBase::Result::Success);

    // A result still queued when its unit is dropped is dropped with it.
    std::thread([&] { unit->SendResult(ADBase::Result::Fail); }).join();
    // Destroys the unit without the usual unload while its Fail is still queued; the drain that
    // follows must not call the listener.
    mgr.adItems.clear();
    mgr.OnUpdate();
    EXPECT_EQ(got.size(), 3u);
}

TEST_F(ADMgrTest, PostRunsAtOnceOnTheMainThreadAndQueuesFromOthers) {
    auto& ctx = MSynchronizationContext::Instance();
    std::vector<int> order;
    // The state travels as std::any, so the cast has to name the exact type posted; any_cast
    // throws otherwise.
    ctx.Post([&](const std::any& s) { order.push_back(std::any_cast<int>(s)); }, 1);
    EXPECT_EQ(order, std::vector<int>{1});
    std::thread([&] {
        ctx.Post([&](const std::any& s) {
            order.push_back(std::any_cast<int>(s));
            // Work posted while the queue drains runs in the same drain.
            std::thread([&] { ctx.Post([&](const std::any&) { order.push_back(3); }, {}); }).join();
        }, 2);
    }).join();
    EXPECT_EQ(ctx.pending(), 1u);
    // The callback for 2 joins a thread that posts 3, so the queue cannot hold a lock that Post
    // needs while it runs a callback: the join would never return.
    ctx.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace

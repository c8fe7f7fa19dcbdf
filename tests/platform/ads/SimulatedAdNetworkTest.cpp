/*
 * Exercises the simulated advert networks: when queued answers come due, on which thread they run,
 * and how settings steer fills, errors and early closes. Most tests queue work with After or
 * through the AdMob and Mintegral front ends, then step frames and look at what the handlers
 * recorded. The networks, their settings and the delivery hook are static state, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads/AdMob.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/Mintegral.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace {

using platform::AdNetworks;

class SimulatedAdNetworkTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdNetworks::Reset();
    }
    void TearDown() override {
        // A test's hook captures its local variables by reference, so it must be gone before
        // anything else can pump the networks.
        AdNetworks::SetDeliveryHook({});
        AdNetworks::Reset();
        EngineFixture::TearDown();
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on.
    void Configure(const std::string& text) {
        std::string error;
        ASSERT_TRUE(AdNetworks::Configure(text, error)) << error;
    }
};

TEST_F(SimulatedAdNetworkTest, AnswersRunOnTheNetworksThreadAtTheFrameTheyComeDue) {
    auto& net = AdNetworks::AdMob();
    std::vector<std::pair<int, int>> seen;  // (answer, frame of this test)
    std::thread::id where;
    const int start = platform::Time::frameCount();
    // Queued first but due last, so the order in seen shows that answers follow their due time and
    // not the order of the calls.
    net.After(0.5, [&] {
        where = std::this_thread::get_id();
        seen.emplace_back(2, platform::Time::frameCount() - start);
    });
    net.After(0.25, [&] {
        seen.emplace_back(1, platform::Time::frameCount() - start);
        // Queued from inside an answer, on the network's own thread, so After must accept calls
        // while answers are being delivered.
        net.After(0, [&] { seen.emplace_back(3, platform::Time::frameCount() - start); });
    });
    // Fourteen frames make about 0.233 seconds, just short of 0.25; the fifteenth reaches it.
    Frames(14, 1.0f / 60);
    EXPECT_TRUE(seen.empty());
    Frame(1.0f / 60);
    // The test reads seen without a lock, which relies on Frame returning only after the answers
    // it released have run.
    EXPECT_EQ(seen.size(), 2u);
    Frames(15, 1.0f / 60);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(1, 15)) << "0.25 s at 60 frames a second";
    EXPECT_EQ(seen[1], std::make_pair(3, 15)) << "an answer due now goes out in the same frame";
    EXPECT_EQ(seen[2], std::make_pair(2, 30));
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(where, net.threadId());
}

TEST_F(SimulatedAdNetworkTest, AReplaysBudgetReleasesThatManyAnswersDueOnesFirst) {
    // A network of the test's own, pumped by hand with explicit real and game times, so no frame
    // clock takes part.
    platform::SimulatedAdNetwork net("test");
    std::vector<int> seen;
    net.After(2, [&] { seen.push_back(3); });
    net.After(1, [&] { seen.push_back(2); });
    net.After(
        1, [&] { seen.push_back(2); }, platform::SimulatedAdNetwork::TimeBase::Game);
    net.After(0.5, [&] {
        seen.push_back(1);
        net.After(0, [&] { seen.push_back(9); });  // due at once: a later round of the pump
    });
    // Game time stands at 0.9, real time at 0.6: one answer is due, the next comes due on
    // the game clock first (in 0.1 s, not 0.4).
    EXPECT_EQ(net.Pump(0.6, 0.9, 0), 0);
    // A budget of 0 holds back even the answer that has been due since 0.5.
    EXPECT_TRUE(seen.empty());
    // The budget of 3 goes first to the answer due at 0.5, then to the one it queues for at once,
    // then to the nearest one not yet due. That last one is on the game clock, and it goes out
    // early because a replay must release the recorded number.
    EXPECT_EQ(net.Pump(0.6, 0.9, 3), 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 9, 2}));
    // Left over are the two answers on the real clock, due at 1 and 2.
    EXPECT_EQ(net.pending(), 2u);
    // Without a budget: what is due, whatever the count.
    EXPECT_EQ(net.Pump(5, 5), 2);
    EXPECT_EQ(seen.size(), 5u);
}

// The hook a replay sets: each network delivers no more than its budget a frame, and the
// hook hears how many each delivered; unset, everything due goes out.
TEST_F(SimulatedAdNetworkTest, TheDeliveryHookBoundsEachNetworkAndHearsWhatItDelivered) {
    std::vector<std::pair<int, int>> delivered;  // (network, count) per pump
    // Indexed by network: 0 is AdMob and 1 is Mintegral. The hook reads it by reference, so
    // changing an entry takes effect at the next frame.
    int budget[2] = {1, 0};
    AdNetworks::SetDeliveryHook(
        {[&](int network) { return budget[network]; },
         [&](int network, int count) { delivered.emplace_back(network, count); }});
    std::vector<std::string> seen;
    for (auto* net : {&AdNetworks::AdMob(), &AdNetworks::Mintegral()})
        for (int i = 0; i < 2; ++i)
            net->After(0, [&seen, net] { seen.push_back(net->name()); });
    Frame();
    EXPECT_EQ(seen, std::vector<std::string>{"admob"});
    // The hook hears about a network that delivered nothing as well, so every pump leaves a pair.
    EXPECT_EQ(delivered, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
    budget[1] = 5;
    delivered.clear();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"admob", "admob", "mintegral", "mintegral"}));
    // A budget is an upper limit: Mintegral may send 5 but has only 2 waiting. AdMob's second
    // answer had to wait for this frame.
    EXPECT_EQ(delivered, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));

    AdNetworks::SetDeliveryHook({});
    delivered.clear();
    AdNetworks::AdMob().After(0, [&] { seen.push_back("unhooked"); });
    AdNetworks::AdMob().After(0, [&] { seen.push_back("unhooked"); });
    Frame();
    // Four answers from before plus both new ones, in a single frame, since no budget applies any
    // more.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(SimulatedAdNetworkTest, ShowLengthIsGameTime) {
    Configure("admob:latency=0,length=2");
    auto ad = platform::AdMobRewardedAd::Create("unit");
    int loaded = 0, opened = 0, rewarded = 0, closed = 0;
    ad->OnAdLoaded.Add([&] { ++loaded; });
    ad->OnAdOpening.Add([&] { ++opened; });
    ad->OnUserEarnedReward.Add([&](const platform::AdMobReward&) { ++rewarded; });
    ad->OnAdClosed.Add([&] { ++closed; });
    ad->LoadAd({});
    Frame();
    ASSERT_EQ(loaded, 1);
    ad->Show();
    Advance(0.2f);
    EXPECT_EQ(opened, 1);
    platform::Time::set_timeScale(0.5f);
    Advance(1.5f);  // 3 s of real time, 1.5 s of game time
    // About 1.7 of the 2 seconds have passed in game time. Were the length counted in real time,
    // the advert would have closed by now.
    EXPECT_EQ(closed, 0);
    Advance(0.6f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
    // The time scale is static, so it is put back to its normal value at the end.
    platform::Time::set_timeScale(1);
}

// The same seed gives the same answers in the same frames, however fast the machine.
TEST_F(SimulatedAdNetworkTest, SeededRunsAreReproducible) {
    auto run = [&] {
        // Reset and a new Configure start the random sequence again from the seed; without them
        // the second run would carry on where the first stopped.
        AdNetworks::Reset();
        Configure("admob:fill=0.5,latency=0.3,loaderror=0.2,seed=11");
        std::vector<std::string> log;
        // Frames are logged relative to this one, because the frame counter keeps rising between
        // the two runs.
        const int start = platform::Time::frameCount();
        auto ad = platform::AdMobRewardedAd::Create("unit");
        ad->OnAdLoaded.Add([&] {
            log.push_back("loaded@" + std::to_string(platform::Time::frameCount() - start));
        });
        ad->OnAdFailedToLoad.Add([&](const std::string& e) {
            log.push_back(e + "@" + std::to_string(platform::Time::frameCount() - start));
        });
        for (int i = 0; i < 40; ++i) {
            ad->LoadAd({});
            // The gap cycles through 20, 21 and 22 frames, so requests do not all fall at the same
            // spacing.
            Frames(i % 3 + 20);
        }
        return log;
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    // Two empty or one-sided logs would also be equal. The wide bounds make sure that loads and
    // failures both occur among the 40 requests.
    int fills = static_cast<int>(
        std::count_if(first.begin(), first.end(), [](auto& s) { return s.starts_with("loaded"); }));
    EXPECT_GT(fills, 5);
    EXPECT_LT(fills, 35);
}

TEST_F(SimulatedAdNetworkTest, FailureKindsFollowTheSettings) {
    Configure("mintegral:fill=0,latency=0.1");
    platform::MintegralSdk::InitRewardedVideoSDK({"r1"});
    std::vector<std::string> failures;
    platform::MintegralSdk::events().onRewardedVideoFailed.Add(
        [&](const std::string& e) { failures.push_back(e); });
    int showFailed = 0;
    platform::MintegralSdk::events().onRewardedVideoShowFailed.Add(
        [&](const std::string&) { ++showFailed; });
    platform::MintegralSdk::RequestRewardedVideo("r1");
    platform::MintegralSdk::RequestRewardedVideo("unknown");
    Advance(0.2f);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0], failures[1]);
    // The unregistered unit is asked for second but fails first, with a different text, while r1
    // waits out its latency before it gets no fill.
    EXPECT_EQ(failures[1], "No fill");
    EXPECT_FALSE(platform::MintegralSdk::IsVideoReadyToPlay("r1"));

    // New settings leave the registered unit and the handlers in place, so r1 needs no second
    // InitRewardedVideoSDK.
    Configure("mintegral:fill=1,showerror=1,latency=0.1");
    platform::MintegralSdk::RequestRewardedVideo("r1");
    Advance(0.2f);
    EXPECT_TRUE(platform::MintegralSdk::IsVideoReadyToPlay("r1"));
    platform::MintegralSdk::ShowRewardedVideo("r1", "1", "user");
    Advance(0.2f);
    EXPECT_EQ(showFailed, 1);
    // The video is spent even though the show ended in an error, so another show needs another
    // request.
    EXPECT_FALSE(platform::MintegralSdk::IsVideoReadyToPlay("r1")) << "a show uses the video up";
}

TEST_F(SimulatedAdNetworkTest, EarlyCloseForfeitsTheReward) {
    Configure("mintegral:latency=0,earlyclose=1,length=4");
    platform::MintegralSdk::InitRewardedVideoSDK({"r1"});
    std::vector<bool> converted;
    platform::MintegralSdk::events().onRewardedVideoClosed.Add(
        [&](const platform::MintegralRewardData& d) { converted.push_back(d.converted); });
    platform::MintegralSdk::RequestRewardedVideo("r1");
    Frame();
    platform::MintegralSdk::ShowRewardedVideo("r1", "1", "user");
    // With earlyclose=1 the advert closes at 2 of its 4 seconds, and 2.2 goes just past that. The
    // closed event still comes, with converted false.
    Advance(2.2f);
    ASSERT_EQ(converted.size(), 1u) << "closed at half its length";
    EXPECT_FALSE(converted[0]);
}

}  // namespace
